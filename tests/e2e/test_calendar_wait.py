"""A node started while another node's day's work holds the calendar shows its loading line at
once, not a blank screen, and its title as soon as the work is done: whether the other node has
already rewritten the calendar or is still keeping the last versions of the day's files."""

import fcntl
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402

TITLE = "players in the game!"


def today(game):
    """maint.dat as the other node leaves it once it has rewritten the calendar."""
    stamp = time.strftime('"%m-%d-%Y"\r\n') + f"{time.localtime().tm_mon}\r\n"
    (game / "maint.dat").write_bytes(stamp.encode())


def waits_then_plays(game, keeping_last_versions):
    today(game)
    if keeping_last_versions:  # the other node's list, there until its batch is on the disk
        (game / "maint.jnl").write_bytes(b"CORVANTA KEPT FILES\nEND\n")
    (game / "corvant.cfg").write_bytes(f"{game}/DOOR.SYS\r\nTest BBS\r\nSys\r\nOp\r\n".encode())
    (game / "DOOR.SYS").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    lock = open(game / "maint.dat.lck", "a")
    fcntl.flock(lock, fcntl.LOCK_EX)
    pane = harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game)
    try:
        pane.wait_for("Loading.....")
        time.sleep(0.5)
        assert TITLE not in pane.screen(), pane.screen()
        # The other node's batch ends: its list goes before its lock does.
        (game / "maint.jnl").unlink(missing_ok=True)
        lock.close()
        pane.wait_for(TITLE)
        # The node did no day's work of its own: the calendar was today's when it got the lock.
        assert "Daily Maintenance" not in (game / "corvant.log").read_text("cp437")
    finally:
        pane.close()


def main():
    for keeping_last_versions in (False, True):
        game = harness.make_game_dir()
        try:
            waits_then_plays(game, keeping_last_versions)
        finally:
            harness.cleanup(game)
    print("ok")


if __name__ == "__main__":
    main()
