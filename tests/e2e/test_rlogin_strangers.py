"""The door server facing strangers: a refusal stays on the caller's screen before the close
while junk is shut out at once; a stranger guessing secrets is slowed down and logged once a
minute however often he tries, while an admission forgives its address; one member's full
house leaves another member's callers their places; a change of the system time does not cut
a handshake short; a byte that would move the sysop's cursor never reaches corvant.log raw."""

import fcntl
import re
import shutil
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from rlogin_server import Activator, handshake  # noqa: E402
from test_rlogin import members_file  # noqa: E402

MEMBERS = "VRX k3T9-wq8Z:Lm2p 45 Vertrauen BBS\r\nDRG Jq5vN8sLmA2xQw7e 30\r\n"
VRX, DRG = "VRX:k3T9-wq8Z:Lm2p", "DRG:Jq5vN8sLmA2xQw7e"
WRONG = "VRX:k3T9-wq8Z:Lm2q"
STRANGER = "127.0.0.3"  # a loopback address of its own, so the members' address is not his


class Activator6(Activator):
    """The same over IPv6, on ::1."""

    def __init__(self, game, corvant, **kw):
        super().__init__(game, corvant, **kw)
        self.listener.close()
        self.listener = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
        self.listener.bind(("::1", 0))
        self.listener.listen(64)
        self.address = self.listener.getsockname()[:2]


class Try:
    """One connection to its own `corvant RLOGIN`: what came back and when."""

    def __init__(self, game, data, source="127.0.0.1", prefix=(), until=None, env=None, meanwhile=None,
                 hang_up_when_refused=False):
        # An AddressSanitizer build must accept libfaketime preloaded ahead of it.
        kind = Activator6 if ":" in source else Activator
        activator = kind(game, harness.CORVANT, prefix=prefix,
                         env={"ASAN_OPTIONS": "verify_asan_link_order=0",
                              "CORVANT_MEMBERS": str(members_file(game)), **(env or {})})
        sock = socket.create_connection(activator.address, source_address=(source, 0))
        door = activator.accept_one(subprocess.DEVNULL)
        activator.close()
        started = time.monotonic()
        if meanwhile:
            meanwhile()
        sock.sendall(data)
        sock.settimeout(15)
        self.reply, self.first_at = b"", None
        while True:
            try:
                chunk = sock.recv(65536)
            except ConnectionResetError:
                break
            if not chunk:
                break
            self.first_at = self.first_at or time.monotonic() - started
            self.reply += chunk
            if hang_up_when_refused and self.reply[:1] == b"\x01" and self.reply.endswith(b"\r\n"):
                break
            # An admitted caller reads on until the door shows `until`, then hangs up.
            if self.reply[:1] == b"\0" and (until is None or until in harness.ANSI_SEQUENCE.sub(b"", self.reply)):
                break
        self.closed_at = time.monotonic() - started
        sock.close()
        self.status = door.wait(timeout=15)

    @property
    def admitted(self):
        return self.reply[:1] == b"\0"


def log_of(game):
    log = game / "corvant.log"
    return log.read_bytes() if log.exists() else b""


def fresh_addresses(game):
    (game / "rlogin-failures.dat").unlink(missing_ok=True)


def refusal_stays_on_screen(game):
    fresh_addresses(game)
    denied = Try(game, handshake(WRONG, "Velvet Rose"))
    assert denied.reply == b"\x01Access denied: this BBS is not a member of the door server.\r\n", denied.reply
    assert denied.first_at < 1.0 and denied.closed_at >= 1.9, (denied.first_at, denied.closed_at)
    # What is no rlogin handshake at all costs its sender no held connection.
    junk = Try(game, b"GET / HTTP/1.0\r\n\r\n")
    assert junk.reply.startswith(b"\x01Bad rlogin handshake"), junk.reply
    assert junk.closed_at < 1.0, junk.closed_at


def full_member_leaves_others_their_places(game):
    fresh_addresses(game)
    with open(game / "rlogin-vrx.lck", "a+b") as places:
        # The 64 places of VRX, as 64 of its callers playing would hold them.
        fcntl.lockf(places, fcntl.LOCK_EX | fcntl.LOCK_NB, 64, 0)
        before = log_of(game)
        full = Try(game, handshake(VRX, "Velvet Rose"))
        assert full.reply == b"\x01The door server is full for your BBS; please try again in a few minutes.\r\n", \
            full.reply
        assert full.closed_at >= 1.9, full.closed_at
        assert b"refused on" in log_of(game)[len(before):] and \
            b": all 64 places for VRX are taken.\r\n" in log_of(game)[len(before):]
        other = Try(game, handshake(DRG, "Velvet Rose"), source="127.0.0.2", until=b"in the game!")
        assert other.admitted and other.status == 0, (other.reply[:80], other.status)
        fcntl.lockf(places, fcntl.LOCK_UN, 64, 0)
    # A full member is no failure of its address: once a place is free, it plays.
    again = Try(game, handshake(VRX, "Velvet Rose"), until=b"in the game!")
    assert again.admitted and again.status == 0, again.reply[:80]


def guessing_is_slowed_and_logged_once_a_minute(game):
    fresh_addresses(game)
    before = log_of(game)
    started = time.monotonic()
    tries, lock = [], threading.Lock()

    def guess(n):
        for _ in range(n):
            # Hanging up on the refusal, as a guessing script does: the back-off runs on
            # without a pause, so the right secret below must still find it running.
            t = Try(game, handshake(WRONG, "Velvet Rose"), source=STRANGER, hang_up_when_refused=True)
            with lock:
                tries.append(t)

    threads = [threading.Thread(target=guess, args=(10,)) for _ in range(30)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    took = time.monotonic() - started
    added = log_of(game)[len(before):]
    assert all(t.status == 1 and t.reply[:1] == b"\x01" for t in tries)
    # Only the first few tries were checked; the rest were turned away unread, at once.
    backed_off = [t for t in tries if t.reply.startswith(b"\x01Too many failed logons")]
    assert len(backed_off) >= 200 and max(t.closed_at for t in backed_off) < 1.5, len(backed_off)
    # 300 refusals of one address within a minute: one line in the log.
    if took < 55:
        assert added.count(b"\r\n") == 1 and len(added) < 200, added
        assert re.fullmatch(rb"Rlogin from 127\.0\.0\.3:\d+ refused on .*\.\r\n", added), added
    # Even the right secret waits its turn from that address, while the members play on.
    assert Try(game, handshake(VRX, "Velvet Rose"), source=STRANGER).reply.startswith(b"\x01Too many failed logons")
    assert Try(game, handshake(VRX, "Velvet Rose"), until=b"in the game!").admitted
    # Two minutes on, the back-off is over; the next refusal's line counts the unlogged ones.
    if shutil.which("faketime") is None:
        print("skipped the minute after: faketime is not installed")
        return
    before = log_of(game)
    late = Try(game, handshake(WRONG, "Velvet Rose"), source=STRANGER, prefix=("faketime", "-f", "+120"))
    assert late.reply.startswith(b"\x01Access denied"), late.reply
    line = log_of(game)[len(before):].decode()
    match = re.fullmatch(r"Rlogin from 127\.0\.0\.3:\d+ refused on .*: wrong secret for VRX\."
                         r" \(and (\d+) more refused from this address since \d\d:\d\d:\d\d\)\r\n", line)
    assert match and int(match.group(1)) == 300, line


def ipv6_guesser_counted_by_network(game):
    """An IPv6 address counts by its /64 network, which one subscriber holds whole."""
    fresh_addresses(game)
    before = log_of(game)
    for _ in range(5):  # each guesser hangs up once he has read the refusal
        assert Try(game, handshake(WRONG, "Six"), source="::1", hang_up_when_refused=True).status == 1
    assert Try(game, handshake(VRX, "Six"), source="::1").reply.startswith(b"\x01Too many failed logons")
    assert (game / "rlogin-failures.dat").read_text().startswith("::/64 5 ")
    added = log_of(game)[len(before):]
    assert re.fullmatch(rb"Rlogin from \[::1\]:\d+ refused on .*: wrong secret for VRX\.\r\n", added), added


def admission_forgives_the_address(game):
    """A member who mistyped his secret a few times starts clean once he is let in."""
    fresh_addresses(game)
    for _ in range(3):
        assert Try(game, handshake(WRONG, "Typo"), source=STRANGER, hang_up_when_refused=True).status == 1
    assert (game / "rlogin-failures.dat").read_text().startswith("127.0.0.3 3 ")
    assert Try(game, handshake(VRX, "Typo"), source=STRANGER, until=b"in the game!").admitted
    assert (game / "rlogin-failures.dat").read_text().startswith("127.0.0.3 0 ")


def clock_jump_during_the_handshake(game):
    """The system time set two hours on while a member's handshake is on its way."""
    library = Path("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1")
    if not library.exists():
        print("skipped the clock jump: libfaketime is not installed")
        return
    fresh_addresses(game)
    stamp = game.parent / f"{game.name}-faketime"
    stamp.write_text("+0\n")

    def jump():
        time.sleep(0.3)
        stamp.write_text("+2h\n")
        time.sleep(0.3)

    # Only the wall clock is faked, read anew at every look.
    env = {"LD_PRELOAD": str(library), "FAKETIME_TIMESTAMP_FILE": str(stamp), "FAKETIME_NO_CACHE": "1",
           "FAKETIME_DONT_FAKE_MONOTONIC": "1"}
    visit = Try(game, handshake(VRX, "Late Caller"), until=b"in the game!", env=env, meanwhile=jump)
    stamp.unlink()
    assert visit.admitted, visit.reply[:80]


def c1_bytes_never_reach_the_log(game):
    before = log_of(game)
    visit = Try(game, handshake(VRX, "Csi\x9b2J Man"), until=b"in the game!")
    assert visit.admitted, visit.reply[:80]
    added = log_of(game)[len(before):]
    assert b"VRX/CSI\\x9B2J MAN enter the game on" in added and b"\x9b" not in added, added


def main():
    game = harness.make_game_dir()
    members_file(game).write_text(MEMBERS)
    refusal_stays_on_screen(game)
    full_member_leaves_others_their_places(game)
    guessing_is_slowed_and_logged_once_a_minute(game)
    ipv6_guesser_counted_by_network(game)
    admission_forgives_the_address(game)
    clock_jump_during_the_handshake(game)
    c1_bytes_never_reach_the_log(game)
    harness.cleanup(game)
    members_file(game).unlink()
    print("7 passed, 0 failed")


if __name__ == "__main__":
    main()
