"""Every terminal is left as it was found, the way a sysop sees it: after a LOCAL visit (quit,
F8, a hang-up, an error report, a fatal signal) and after a remote visit watched on a
CORVANT_CONSOLE pane (F8, the caller's hang-up), `stty -a` says what it said before, the
status rows are empty and `seq 40` scrolls through the whole pane (rows 24 and 25 included)."""

import os
import signal
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def rows(pane):
    return pane.screen().split("\n")


def wait_file(path, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if path.exists():
            return
        time.sleep(0.05)
    raise AssertionError(f"{path} never came")


def left_as_found(game, pane, name):
    """The shell in the pane has run `stty -a` before and after the door, then `seq 40`."""
    wait_file(game / f"{name}.after")
    deadline = time.time() + 10
    while time.time() < deadline and rows(pane)[23] != "40":
        time.sleep(0.05)
    assert rows(pane)[23] == "40" and rows(pane)[22] == "39", pane.screen()
    before = (game / f"{name}.before").read_text()
    after = (game / f"{name}.after").read_text()
    assert before == after, (before, after)


def shell(name, middle):
    """The pane's shell: the modes, the door (or a wait for it), the modes again, seq 40."""
    return f"stty -a > {name}.before; {middle}; stty -a > {name}.after; seq 40; sleep 100000"


def quit_game(pane, _game):
    harness.quit_visit(pane, ends=False)  # the shell goes on after the door


def sysop_f8(pane, _game):
    pane.key("F8")


def signal_door(signal_number):
    def send(pane, _game):
        os.kill(harness.door_pid(pane), signal_number)
    return send


def local_visit(way_out):
    game = harness.make_game_dir()
    pane = harness.Pane(shell("local", f"{harness.CORVANT} LOCAL"), cwd=game)
    try:
        harness.new_local_player(pane)
        assert "HOME=Help" in rows(pane)[24], pane.screen()
        way_out(pane, game)
        left_as_found(game, pane, "local")
        assert rows(pane)[24].strip() == "", pane.screen()  # no status row left behind
    finally:
        pane.close()
    harness.cleanup(game)


def local_error_report():
    """A game directory without its sysop.cfg: the error report, then the shell."""
    game = harness.make_game_dir()
    harness.game_file(game / "sysop.cfg").unlink()
    pane = harness.Pane(shell("local", f"{harness.CORVANT} LOCAL"), cwd=game)
    try:
        pane.wait_for("Logon Name (Real Name):")
        pane.type("Velvet Rose\r")
        pane.wait_for("Aborting.......")
        left_as_found(game, pane, "local")
    finally:
        pane.close()
    harness.cleanup(game)


def watched_visit(way_out):
    game = harness.make_game_dir()
    (game / "DOOR.SYS").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    console = harness.Pane(shell("console", "while [ ! -e visit.done ]; do sleep 0.05; done"),
                           cwd=game)
    caller = None
    try:
        wait_file(game / "console.before")
        tty = console._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
        caller = harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game,
                              env={"CORVANT_CONSOLE": tty})
        caller.wait_for("players in the game!")
        console.wait_for("HOME=Help")
        way_out(console, caller)
        caller.wait_exit()
        assert rows(console)[23].strip() == "" and rows(console)[24].strip() == "", console.screen()
        (game / "visit.done").touch()
        left_as_found(game, console, "console")
    finally:
        if caller is not None:
            caller.close()
        console.close()
    harness.cleanup(game)


def main():
    local_ways_out = [quit_game, sysop_f8, signal_door(signal.SIGHUP), signal_door(signal.SIGSEGV)]
    for way_out in local_ways_out:
        local_visit(way_out)
    local_error_report()
    watched_ways_out = [lambda console, caller: console.key("F8"),
                        lambda console, caller: signal_door(signal.SIGHUP)(caller, None)]
    for way_out in watched_ways_out:
        watched_visit(way_out)
    print(f"{len(local_ways_out) + 1 + len(watched_ways_out)} passed, 0 failed")


if __name__ == "__main__":
    main()
