"""Callers of stdio doors whose drop file says local, as Linux BBS packages write them:
Synchronet's DOOR32.SYS of comm type 0, WWIV's CALLINFO.BBS without a COM port and a DOOR.SYS
on COM0:. On a pseudo-terminal and on a pipe the caller plays the whole game on standard input
and output, never sees the sysop's status rows, and the sysop's keys sent by the caller do
nothing a sysop's would (no shell, no chat, no dump, no time or level); the drop file goes back
with the caller's own minutes and security level. The same caller watched on a CORVANT_CONSOLE
plays on standard input and output while the console mirrors, and his hang-up ends the door
at once."""

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402

# The sysop's keys as terminal programs send them.
SYSOP_KEYS = {
    "F3": b"\x1bOR", "F4": b"\x1bOS", "F5": b"\x1b[15~", "F7": b"\x1b[18~", "F8": b"\x1b[19~",
    "F9": b"\x1b[20~", "F10": b"\x1b[21~", "Alt-X": b"\x1bx", "Up": b"\x1b[A", "Down": b"\x1b[B",
    "Right": b"\x1b[C", "Left": b"\x1b[D", "Home": b"\x1b[H", "Home (vt)": b"\x1b[1~",
}
# What the sysop's side shows; the caller must never get any of it.
SYSOP_TEXTS = ["HOME=Help", "Sec(0)=", "F10=Chat", "Sysop has exited", "Sysop CHAT", "Thank you for using"]


def door_sys():
    lines = (harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes().split(b"\n")
    lines[0] = b"COM0:"
    return b"\n".join(lines)


def callinfo():
    # WWIV's for a Linux caller: its port line names no COM port.
    return (harness.SAMPLES / "code7-CALLINFO.BBS").read_bytes().replace(b"COM2:", b"")


def numbers(path):
    return path.read_bytes().decode("cp437").split("\r\n")


def check_door_sys(game, _sent):
    lines = numbers(game / "DOOR.SYS")
    assert lines[0] == "COM0:", lines[:2]
    assert int(lines[14]) == 50 and int(lines[18]) in (59, 60), lines[14:19]
    assert lines[6:9] == ["Y", "Y", "Y"], lines[6:9]  # printer, page bell, alarm as they came


def check_callinfo(game, _sent):
    lines = numbers(game / "CALLINFO.BBS")
    assert int(lines[3]) == 50 and int(lines[4]) in (59, 60), lines[3:5]
    assert lines[28] == "", lines[28]


def check_door32(game, sent):
    assert (game / "DOOR32.SYS").read_bytes() == sent  # never written back


DROP_FILES = [
    ("DOOR32.SYS", lambda: (harness.SAMPLES / "synchronet_stdio-DOOR32.SYS").read_bytes(), check_door32),
    ("CALLINFO.BBS", callinfo, check_callinfo),
    ("DOOR.SYS", door_sys, check_door_sys),
]


class PaneCaller(harness.Pane):
    """The caller on the door's pseudo-terminal; all the caller ever saw is the pane's history."""

    def seen(self):
        return self._tmux("capture-pane", "-p", "-S", "-", "-t", "main").stdout


class PipeCaller(harness.PipeCaller):
    def seen(self):
        return self.text()


def pane_caller(game, env=None):
    return PaneCaller(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game, env=env)


def pipe_caller(game):
    return PipeCaller([f"{game}/corvant.cfg"], cwd=game)


def game_with(name, data):
    game = harness.make_game_dir()
    (game / name).write_bytes(data)
    (game / "corvant.cfg").write_bytes(f"{game}/{name}\r\nTest BBS\r\nSys\r\nOp\r\n".encode())
    return game


def sysop_keys_do_nothing(caller):
    for sequence in SYSOP_KEYS.values():
        caller.send(sequence)
        time.sleep(0.05)
    caller.type("q")  # taken after every key before it: F8 did not end the visit
    caller.wait_for("TOP TEN")
    seen = caller.seen()
    for text in SYSOP_TEXTS:
        assert text not in seen, (text, seen)


def visit(name, make_drop, check, make_caller):
    sent = make_drop()
    game = game_with(name, sent)
    caller = make_caller(game)
    try:
        harness.new_player(caller)
        sysop_keys_do_nothing(caller)
        caller.type("n")
        assert caller.wait_exit() == 0, caller.seen()
    finally:
        caller.close()
    check(game, sent)
    harness.cleanup(game)


def running(pid):
    """Still running: a door that ended waits as a zombie until someone reaps it."""
    try:
        status = Path(f"/proc/{pid}/status").read_text()
    except FileNotFoundError:
        return False
    return "\nState:\tZ" not in status


def watched_on_a_console():
    """WWIV's case: comm type 0 for every Linux caller, and the sysop names a console."""
    game = game_with("DOOR32.SYS", (harness.SAMPLES / "synchronet_stdio-DOOR32.SYS").read_bytes())
    console = harness.Pane("sleep 100000", cwd=game)
    tty = console._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
    caller = pane_caller(game, env={"CORVANT_CONSOLE": tty})
    try:
        harness.new_player(caller)
        console.wait_for(harness.MAIN_MENU)  # the mirror
        assert "HOME=Help" in console.screen().split("\n")[24], console.screen()
        sysop_keys_do_nothing(caller)
        pid = harness.door_pid(caller)
        caller.close()  # the caller's terminal goes away
        hung_up = time.monotonic()
        while running(pid) and time.monotonic() - hung_up < 5:
            time.sleep(0.02)
        took = time.monotonic() - hung_up
        assert took < 1.0, took
    finally:
        caller.close()
        console.close()
    harness.cleanup(game)


def main():
    count = 0
    for name, make_drop, check in DROP_FILES:
        for make_caller in (pane_caller, pipe_caller):
            visit(name, make_drop, check, make_caller)
            count += 1
    watched_on_a_console()
    print(f"{count + 1} passed, 0 failed")


if __name__ == "__main__":
    main()
