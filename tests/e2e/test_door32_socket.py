"""A DOOR32.SYS visit over a socket that the BBS leaves open for the door: a new caller
plays and quits; on his next visit he hires a thug and hangs up, and the door ends at once
with the thug saved."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from socket_bbs import Node  # noqa: E402


def first_visit(game):
    node = Node(game)
    try:
        node.pane.wait_for("players in the game!")
        door32 = (game / "DOOR32.SYS").read_bytes()
        node.new_player("rosie", "Thorns and all")
        # Line 9 of DOOR32.SYS, or one less when a minute ticked meanwhile.
        assert harness.menu_minutes(node.pane) in (60, 59), node.pane.screen()
        screen = node.pane.screen()
        assert "Cash on hand    $              2,000" in screen, screen
        result = node.quit()
        assert result == {"status": 0, "seconds_after_hang_up": None}, result
        assert b"Thank you for using" in node.sent()
        assert (game / "DOOR32.SYS").read_bytes() == door32  # never written back
    finally:
        node.pane.close()
    # Line 6, the real name, is the player's key; the alias of line 7 plays no part.
    assert harness.read_text(game / "players.rec") == '"BULLSHIT",0\r\n"VERONICA ROSENTHAL",1\r\n'
    assert harness.read_text(game / "1.REC").split("\r\n")[4] == "VERONICA ROSENTHAL"


def hang_up_mid_visit(game):
    node = Node(game)
    try:
        node.pane.wait_for("players in the game!")
        node.pane.type("\r")
        node.pane.wait_for(harness.MAIN_MENU)
        harness.hire_a_thug(node.pane)
        node.hang_up()
        result = node.result()
    finally:
        node.pane.close()
    assert result["status"] == 0, result
    assert result["seconds_after_hang_up"] < 1.0, result
    record = harness.read_text(game / "1.REC").split("\r\n")
    # The thug bought, saved as the visit ended.
    assert record[17:20] == ["1000", "1", "1"], record


def main():
    game = harness.make_game_dir()
    first_visit(game)
    hang_up_mid_visit(game)
    harness.cleanup(game)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
