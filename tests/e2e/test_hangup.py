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


def written_back(game):
    """DOOR.SYS as the door writes it back, to the file the BBS wrote: whole, with the minutes
    left and CR LF line ends, and nothing half-written left over."""
    leftovers = [p.name for p in game.iterdir() if p.name.endswith(".tmp") or p.name.startswith("core")]
    assert leftovers == [], leftovers
    entries = [p.name for p in game.iterdir() if p.name.lower() == "door.sys"]
    assert entries == ["door.sys"], entries
    lines = (game / "door.sys").read_bytes().decode("cp437").split("\r\n")
    assert len(lines) == 53 and lines[52] == "", lines  # 52 lines, each ended
    assert lines[0] == "COM1:" and lines[9].upper() == "VELVET ROSE", lines
    assert lines[18] in (" 59", " 60"), lines


def on_a_pane(game):
    return harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game)


def on_pipes(game):
    return harness.PipeCaller([f"{game}/corvant.cfg"], cwd=game)


def signalled(signal_number):
    return lambda pane: os.kill(harness.door_pid(pane), signal_number)


def line_closed(caller):
    caller.hang_up()


def visit_ended_by(make_caller, end, at_refusal):
    game = harness.make_game_dir()
    # The BBS's DOOR.SYS for a native door: LF only, COM1: though the line is a pseudo-terminal.
    (game / "door.sys").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    caller = make_caller(game)
    try:
        harness.new_player(caller)
        if at_refusal:
            caller.type("n")  # no girls to work: a refusal that waits three seconds
            caller.wait_for("first!")
        end(caller)
        ended = time.monotonic()
        status = caller.wait_exit(timeout=5)
        took = time.monotonic() - ended
    finally:
        caller.close()
    assert status == 0, status
    assert took < 1.0, took
    written_back(game)
    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[0] == "ROSIE" and record[4] == "VELVET ROSE", record
    log = harness.read_text(game / "corvant.log").split("\r\n")
    ends = [line for line in log if line.startswith("     Visit Ended at ")]
    assert len(ends) == 1 and ": the caller hung up.  [" in ends[0], log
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
    (game / "door.sys").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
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
    cases = [(on_a_pane, signalled(signal.SIGHUP), False), (on_a_pane, signalled(signal.SIGTERM), True),
             (on_a_pane, signalled(signal.SIGHUP), True), (on_pipes, line_closed, True)]
    for make_caller, end, at_refusal in cases:
        visit_ended_by(make_caller, end, at_refusal)
    starts = [signal.SIGTERM, signal.SIGHUP] * 5
    for signal_number in starts:
        signal_at_start(signal_number)
    print(f"{len(cases) + len(starts)} passed, 0 failed")


if __name__ == "__main__":
    main()
