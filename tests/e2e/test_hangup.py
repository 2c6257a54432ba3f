"""A DOOR.SYS visit on a pseudo-terminal, as a BBS hands a native door its caller, ended by the
BBS's hang-up signal: the door is gone within a second, the player saved and DOOR.SYS written
back with the minutes left, to the file the BBS wrote (LF line ends, a lower-case name). A
caller on pipes who closes the line during a pause ends the door within a second as well, and
a hang-up signal that comes while the door is still starting ends it as a carrier loss."""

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
    harness.cleanup(game)


def written_back(game):
    """DOOR.SYS as the door writes it back: whole, with the minutes left, nothing left over."""
    leftovers = [p.name for p in game.iterdir() if p.name.endswith(".tmp") or p.name.startswith("core")]
    assert leftovers == [], leftovers
    lines = (game / "door.sys").read_bytes().decode("cp437").split("\r\n")
    assert len(lines) == 53 and lines[52] == "", lines  # 52 lines, each ended
    assert lines[9].upper() == "VELVET ROSE" and lines[18] in (" 59", " 60"), lines


def line_closed_in_a_pause():
    game = harness.make_game_dir()
    (game / "door.sys").write_bytes((SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    caller = harness.PipeCaller([f"{game}/corvant.cfg"], cwd=game)
    try:
        caller.wait_for("players in the game!")
        caller.type("\r")
        caller.wait_for("OPEN A HOUSE?")
        caller.type("y")
        caller.wait_for("Your alias:")
        caller.type("rosie\r")
        caller.wait_for("YOUR LAST WORD")
        caller.type("Thorns and all\r")
        caller.wait_for("Press <ENTER> to Continue")
        caller.type("\r")
        caller.wait_for("MAIN MENU")
        caller.type("n")  # no girls to work: a refusal that waits three seconds
        caller.wait_for("first!")
        caller.hang_up()
        closed = time.monotonic()
        status = caller.wait_exit(timeout=5)
        took = time.monotonic() - closed
    finally:
        caller.close()
    assert status == 0, status
    assert took < 1.0, took
    written_back(game)
    harness.cleanup(game)


def handler_in_place(pid):
    """The door catches SIGTERM (bit 15 of the caught signals) from its first instruction on."""
    for line in Path(f"/proc/{pid}/status").read_text().split("\n"):
        if line.startswith("SigCgt:"):
            return int(line.split()[1], 16) & (1 << (signal.SIGTERM - 1)) != 0
    return False


def signal_at_start(signal_number):
    """The BBS's signal lands while the door reads its configuration and drop file. One that
    comes before the door's first instruction (while the system loads it) no program can
    catch; the door is linked so that this takes well under a millisecond."""
    game = harness.make_game_dir()
    (game / "door.sys").write_bytes((SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    door = subprocess.Popen([harness.CORVANT, "corvant.cfg"], cwd=game, stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        started = time.monotonic()
        time.sleep(0.001)
        while not handler_in_place(door.pid):
            assert time.monotonic() - started < 1.0, "the door never caught SIGTERM"
        door.send_signal(signal_number)
        status = door.wait(timeout=5)
    finally:
        if door.poll() is None:
            door.kill()
            door.wait()
    assert status == 0, status  # as for a carrier loss: not killed, no core
    written_back(game)
    harness.cleanup(game)


def main():
    cases = [(signal.SIGHUP, False), (signal.SIGTERM, True), (signal.SIGHUP, True)]
    for signal_number, at_refusal in cases:
        visit_ended_by(signal_number, at_refusal)
    line_closed_in_a_pause()
    starts = [signal.SIGTERM, signal.SIGHUP] * 5
    for signal_number in starts:
        signal_at_start(signal_number)
    print(f"{len(cases) + 1 + len(starts)} passed, 0 failed")


if __name__ == "__main__":
    main()
