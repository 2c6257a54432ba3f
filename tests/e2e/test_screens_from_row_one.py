"""A caller whose terminal does not home the cursor on an erase (tmux, like xterm, PuTTY and
the BBS packages' web terminals) sees the screens that start with a cleared screen from row 1:
the top ten and the message reader."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from test_stdio_caller import game_with, pane_caller  # noqa: E402


def first_row(pane, text):
    pane.wait_for(text)
    row = pane.screen().split("\n")[0]
    assert text in row, pane.screen()


def main():
    game = game_with("door.sys", (harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    caller = pane_caller(game)
    try:
        harness.new_player(caller)
        caller.type("t")
        first_row(caller, "Top Ten Scores")
        caller.type("\r")
        caller.wait_for(harness.MAIN_MENU)
        caller.type("m")
        caller.wait_for("THE MAIL ROOM")
        caller.type("r")
        first_row(caller, "Message file opened on")
    finally:
        caller.close()
    harness.cleanup(game)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
