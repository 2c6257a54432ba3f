"""A DOOR.SYS visit on a pseudo-terminal, as a BBS hands a native door its caller, ended by the
BBS's hang-up signal: the door is gone within a second, the player saved and DOOR.SYS written
back with the minutes left, to the file the BBS wrote (LF line ends, a lower-case name)."""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402

SAMPLES = harness.SOURCE_DIR / "tests" / "fixtures" / "dropfiles"


def door_pid(pane):
    """The corvant under the pane's shell."""
    shell = pane._tmux("display-message", "-p", "-t", "main", "#{pane_pid}").stdout.strip()
    deadline = time.time() + 5
    while time.time() < deadline:
        found = subprocess.run(["pgrep", "-P", shell, "-x", "corvant"], capture_output=True, text=True)
        if found.stdout.strip():
            return int(found.stdout.split()[0])
        time.sleep(0.05)
    raise AssertionError("corvant is not running in the pane")


def visit_ended_by(signal_number, at_refusal):
    game = harness.make_game_dir()
    # The BBS's DOOR.SYS for a native door: LF only, COM1: though the line is a pseudo-terminal.
    (game / "door.sys").write_bytes((SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    pane = harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game)
    try:
        pane.wait_for("players in the game!")
        pane.type("\r")
        pane.wait_for("OPEN A HOUSE?")
        pane.type("y")
        pane.wait_for("Your alias:")
        pane.type("rosie\r")
        pane.wait_for("YOUR LAST WORD")
        pane.type("Thorns and all\r")
        pane.wait_for("Press <ENTER> to Continue")
        pane.type("\r")
        pane.wait_for("MAIN MENU")
        if at_refusal:
            pane.type("n")  # no girls to work: a refusal that waits three seconds
            pane.wait_for("first!")
        pid = door_pid(pane)
        os.kill(pid, signal_number)
        sent = time.monotonic()
        status = pane.wait_exit(timeout=5)
        took = time.monotonic() - sent
    finally:
        pane.close()
    assert status == 0, status
    assert took < 1.0, took
    entries = [p.name for p in game.iterdir() if p.name.lower() == "door.sys"]
    assert entries == ["door.sys"], entries
    lines = (game / "door.sys").read_bytes().decode("cp437").split("\r\n")
    assert lines[0] == "COM1:" and lines[9] == "VELVET ROSE", lines
    assert lines[18] in (" 59", " 60"), lines  # the minutes left, now with CR LF
    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[0] == "ROSIE" and record[4] == "VELVET ROSE", record
    log = harness.read_text(game / "corvant.log").split("\r\n")
    ends = [line for line in log if line.startswith("     Visit Ended at ")]
    assert len(ends) == 1 and ends[0].endswith(": the caller hung up."), log
    harness.cleanup(game)


def main():
    cases = [(signal.SIGHUP, False), (signal.SIGTERM, True), (signal.SIGHUP, True)]
    for signal_number, at_refusal in cases:
        visit_ended_by(signal_number, at_refusal)
    print(f"{len(cases)} passed, 0 failed")


if __name__ == "__main__":
    main()
