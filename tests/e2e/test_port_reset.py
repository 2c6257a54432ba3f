"""A caller on the door's pseudo-terminal stays in raw mode through the port-reset window of a
silent connection (50 to 56 seconds without a key), run under libfaketime so that the seconds
pass ten times as fast: the terminal's modes do not change, Ctrl-C, Ctrl-\\ and Ctrl-Z are
plain keys that neither kill nor stop the door nor get echoed, and Enter is taken."""

import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402

SPEED = 10  # fake seconds per real second


def at_idle(since, fake_seconds):
    """Sleep until the caller has been silent for fake_seconds."""
    time.sleep(max(0.0, since + fake_seconds / SPEED - time.monotonic()))


def modes(tty):
    return subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True, check=True).stdout


def main():
    if shutil.which("faketime") is None:
        print("skipped: faketime is not installed (scripts/install-deps.sh installs it)")
        return
    game = harness.make_game_dir()
    (game / "door.sys").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    pane = harness.Pane(f"faketime -f '+0 x{SPEED}' {harness.CORVANT} {game}/corvant.cfg", cwd=game,
                        env={"ASAN_OPTIONS": "verify_asan_link_order=0"})
    try:
        tty = pane._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
        pane.wait_for("players in the game!")  # waiting for Enter from now on
        silent_since = time.monotonic()
        raw = modes(tty)
        for flag in ("-icanon", "-echo", "-isig"):
            assert flag in raw.split(), raw
        at_idle(silent_since, 51)
        pane.key("C-c")
        at_idle(silent_since, 52)
        pane.key("C-\\")
        pane.key("C-z")
        at_idle(silent_since, 53)
        assert modes(tty) == raw, modes(tty)
        pane.type("\r")
        pane.wait_for("OPEN A HOUSE?")  # the Enter was taken
        assert pane.exit_status() is None, pane.screen()
        history = pane._tmux("capture-pane", "-p", "-S", "-", "-t", "main").stdout
        for echo in ("^C", "^\\", "^Z"):
            assert echo not in history, history
    finally:
        pane.close()
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
