"""The sysop watches a remote visit on a console pane named by CORVANT_CONSOLE, as under any
BBS: the caller is on the door's pseudo-terminal with DOOR.SYS, the sysop's pane shows the
same screen with the status lines, and the sysop's keys add time, show the help, chat with
the caller and throw him out; the minutes go back in DOOR.SYS."""

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def rows(pane):
    return pane.screen().split("\n")


def wait_row(pane, n, text, timeout=10.0):
    """Row n (from 1) comes to contain the text."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if text in rows(pane)[n - 1]:
            return rows(pane)[n - 1]
        time.sleep(0.05)
    raise AssertionError(f"row {n} never showed {text!r}:\n{pane.screen()}")


def main():
    game = harness.make_game_dir()
    (game / "DOOR.SYS").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    # The sysop's pane: a terminal nobody else reads, kept open for the door.
    console = harness.Pane("sleep 100000", cwd=game)
    tty = console._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
    caller = harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game, env={"CORVANT_CONSOLE": tty})
    try:
        caller.wait_for("players in the game!")
        console.wait_for("players in the game!")  # the mirror
        status = wait_row(console, 24, "Corvanta! v1.1")
        assert status.startswith("2 (38400E) VELVET ROSE"), status
        bottom = wait_row(console, 25, "HOME=Help")
        assert bottom.startswith("G (11-02-25)  Sec(0)=50   Times On=142"), bottom
        assert bottom[69:73] == "  60", bottom
        assert "HOME=Help" not in caller.screen()  # the status lines are the sysop's alone

        console.key("Up")  # five minutes more for the caller
        assert wait_row(console, 25, "  65 ")[69:73] == "  65"
        console.key("Home")
        assert "F10=Chat" in wait_row(console, 25, "F10=Chat")
        console.key("Home")
        wait_row(console, 25, "HOME=Help")

        console.key("F10")
        caller.wait_for("Sysop CHAT active at")
        console.type("hello caller")
        caller.wait_for("hello caller")
        caller.type("hello sysop")
        console.wait_for("hello sysop")
        console.key("Escape")
        caller.wait_for("Sysop CHAT ended at")
        caller.type("\r")
        caller.wait_for("players in the game!")  # the screen from before the chat

        console.key("F8")
        caller.wait_for("Thank you for using")
        assert caller.wait_exit() == 0
    finally:
        caller.close()
        console.close()
    lines = (game / "DOOR.SYS").read_bytes().decode("cp437").split("\r\n")
    assert lines[18] in (" 64", " 65"), lines  # the sysop's five minutes, written back
    log = harness.read_text(game / "corvant.log")
    assert ": the sysop threw the caller out (F8).  [VELVET ROSE, node 2]\r\n" in log, log
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
