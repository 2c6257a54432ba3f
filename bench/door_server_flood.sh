#!/usr/bin/env bash
# The door server under a stranger's flood, on the loopback only. Every connection gets its
# own `corvant RLOGIN` from a small activator that applies the limits of
# dist/corvanta-rlogin.socket as systemd does for Accept=yes sockets (MaxConnections,
# MaxConnectionsPerSource, the trigger limit that puts the socket in failure mode, NoDelay);
# systemd itself is not needed. Four runs:
#   1. 2,000 silent connections in 2 s from 127.0.0.2 and 200 slow handshakes (a byte a
#      second) from 127.0.0.3, while a member's caller from 127.0.0.1 logs on every quarter
#      second: each must be answered within a second, and the socket must never fail.
#   2. The same flood against the limits the unit had before (systemd's default trigger
#      limit, 64 connections, 32 per source), for comparison: reported, not judged.
#   3. 10,000 wrong secrets from one address: corvant.log must grow by under 100 kB.
#   4. A member's caller plays the first screens; the time from a key to the first byte of
#      its screen is measured (TCP_NODELAY: under 2 ms over the loopback).
# Then, where openbsd-inetd is installed, run 1 again under inetd with the shipped line, and
# with a plain "nowait" for comparison.
# Usage: bench/door_server_flood.sh [path/to/corvant]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }
ulimit -n 16384 2>/dev/null || true

game="$(mktemp -d)"
export CORVANT_MEMBERS="$(mktemp)"  # out of the game directory, as the door reads it
trap 'rm -rf "$game" "$CORVANT_MEMBERS"' EXIT
CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$game" >/dev/null
printf 'VRX k3T9-wq8Z:Lm2p 45 Vertrauen BBS\nDRG Jq5vN8sLmA2xQw7e 30\n' >"$CORVANT_MEMBERS"

exec python3 - "$root" "$corvant" "$game" <<'PY'
import os, shutil, socket, statistics, subprocess, sys, tempfile, threading, time
from pathlib import Path

root, corvant, game = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
sys.path.insert(0, str(root / "tests" / "e2e"))
from harness import ANSI_SEQUENCE
from rlogin_server import handshake

VRX, WRONG = "VRX:k3T9-wq8Z:Lm2p", "VRX:k3T9-wq8Z:Lm2q"
failed = []


def unit_settings(path):
    """The [Socket] settings of the unit that the activator applies, with systemd's defaults."""
    settings = {"MaxConnections": 64, "MaxConnectionsPerSource": 0, "TriggerLimitIntervalSec": 2,
                "TriggerLimitBurst": 200, "NoDelay": False}
    for line in Path(path).read_text().splitlines():
        key, _, value = line.partition("=")
        if key == "NoDelay":
            settings[key] = value == "yes"
        elif key in settings:
            settings[key] = int(value.rstrip("s"))
    return settings


class Activator:
    """systemd's side of an Accept=yes socket with the unit's limits."""

    def __init__(self, settings):
        self.settings = settings
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4096)
        self.address = self.listener.getsockname()
        self.doors = []  # (process, source address)
        self.started = self.turned_away = 0
        self.failed_at = None  # when the trigger limit put the socket in failure mode
        self.triggers = []
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        s = self.settings
        while self.running:
            try:
                connection, (source, _) = self.listener.accept()
            except OSError:
                return
            now = time.monotonic()
            interval, burst = s["TriggerLimitIntervalSec"], s["TriggerLimitBurst"]
            if interval and burst:
                self.triggers = [t for t in self.triggers if now - t < interval] + [now]
                if len(self.triggers) > burst:
                    # systemd: "Trigger limit hit, refusing further activation." The socket is closed.
                    self.failed_at = now
                    connection.close()
                    self.listener.close()
                    return
            self.doors = [(d, a) for d, a in self.doors if d.poll() is None]
            from_source = sum(1 for _, a in self.doors if a == source)
            per_source = s["MaxConnectionsPerSource"]
            if len(self.doors) >= s["MaxConnections"] or (per_source and from_source >= per_source):
                self.turned_away += 1
                connection.close()
                continue
            if s["NoDelay"]:
                connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            door = subprocess.Popen([corvant, "RLOGIN"], cwd=game, stdin=connection, stdout=connection,
                                    stderr=subprocess.DEVNULL)
            connection.close()
            self.doors.append((door, source))
            self.started += 1

    def close(self):
        self.running = False
        try:
            self.listener.close()
        except OSError:
            pass
        for door, _ in self.doors:
            try:
                door.wait(timeout=15)
            except subprocess.TimeoutExpired:
                door.kill()


def member_logs_on(address):
    """Seconds from connecting to the door's answer for a member's caller, or None."""
    started = time.monotonic()
    try:
        sock = socket.create_connection(address, timeout=5, source_address=("127.0.0.1", 0))
        sock.sendall(handshake(VRX, "Real Caller"))
        answer = sock.recv(1)
        took = time.monotonic() - started
        sock.close()
        return took if answer == b"\0" else None
    except OSError:
        return None


def flood(address, seconds=2.0, count=2000, slow=200):
    """The flood and the slow handshakes, with a member's caller logging on meanwhile."""
    held, lock, stop = [], threading.Lock(), threading.Event()

    def silent():
        for n in range(count):
            time.sleep(max(0.0, n * seconds / count - (time.monotonic() - begun)))
            try:
                sock = socket.socket()
                sock.bind(("127.0.0.2", 0))
                sock.connect(address)
                with lock:
                    held.append(sock)
            except OSError:
                pass

    def slowly(n):
        try:
            sock = socket.create_connection(address, timeout=10, source_address=("127.0.0.3", 0))
            sent = b"\0" + VRX.encode()
            for byte in sent:
                if stop.is_set():
                    break
                sock.send(bytes([byte]))
                time.sleep(1)
            sock.close()
        except OSError:
            pass

    begun = time.monotonic()
    threads = [threading.Thread(target=silent)] + [threading.Thread(target=slowly, args=(n,)) for n in range(slow)]
    for t in threads:
        t.start()
    answers = []
    while time.monotonic() - begun < seconds + 6:
        answers.append(member_logs_on(address))
        time.sleep(0.25)
    stop.set()
    for t in threads:
        t.join()
    for sock in held:
        sock.close()
    return answers


def report_flood(name, what, answers, judged):
    got_in = [a for a in answers if a is not None]
    print(f"{name}: {what}; member's caller answered {len(got_in)} of {len(answers)} times,"
          f" slowest {max(got_in) * 1000 if got_in else float('nan'):.0f} ms")
    if judged and (len(got_in) != len(answers) or max(got_in) >= 1.0 or "FAILED" in what):
        failed.append(f"{name}: a member's caller was not answered within a second every time")


shipped = unit_settings(root / "dist" / "corvanta-rlogin.socket")
print("shipped socket unit:", shipped)
activator = Activator(shipped)


def activator_state(a):
    return (f"{a.started} visits started, {a.turned_away} connections turned away by the limits, socket "
            + ("FAILED (trigger limit hit)" if a.failed_at else "never failed"))


answers = flood(activator.address)
report_flood("1. flood, shipped unit", activator_state(activator), answers, judged=True)
activator.close()
(game / "rlogin-failures.dat").unlink(missing_ok=True)

before = {"MaxConnections": 64, "MaxConnectionsPerSource": 32, "TriggerLimitIntervalSec": 2,
          "TriggerLimitBurst": 200, "NoDelay": False}
activator = Activator(before)
answers = flood(activator.address)
report_flood("2. flood, the unit's old limits", activator_state(activator), answers, judged=False)
activator.close()
(game / "rlogin-failures.dat").unlink(missing_ok=True)

# 3. Wrong secrets from one address, 64 at a time.
log = game / "corvant.log"
size_before = log.stat().st_size if log.exists() else 0
activator = Activator(shipped)
tries, next_try, checked, lock = 10_000, [0], [0], threading.Lock()


def guesser():
    while True:
        with lock:
            if next_try[0] >= tries:
                return
            next_try[0] += 1
        try:
            sock = socket.create_connection(activator.address, timeout=15, source_address=("127.0.0.3", 0))
            sock.sendall(handshake(WRONG, "Guesser"))
            reply = b""
            while chunk := sock.recv(4096):
                reply += chunk
            if reply.startswith(b"\x01Access denied"):
                with lock:
                    checked[0] += 1
            sock.close()
        except OSError:
            pass


started = time.monotonic()
threads = [threading.Thread(target=guesser) for _ in range(64)]
for t in threads:
    t.start()
for t in threads:
    t.join()
took = time.monotonic() - started
activator.close()
grown = (log.stat().st_size if log.exists() else 0) - size_before
print(f"3. {tries} wrong secrets from one address in {took:.1f} s ({checked[0]} checked, the rest turned away"
      f" unread in the back-off): corvant.log grew by {grown} bytes;"
      f" rlogin-failures.dat is {(game / 'rlogin-failures.dat').stat().st_size} bytes")
if grown >= 100_000:
    failed.append("3. corvant.log grew by 100 kB or more")
(game / "rlogin-failures.dat").unlink(missing_ok=True)

# 4. Key to screen over the loopback.
activator = Activator(shipped)
sock = socket.create_connection(activator.address, source_address=("127.0.0.1", 0))
sock.sendall(handshake(VRX, "Quick Caller"))
seen = b""


def wait_for(text):
    global seen
    sock.settimeout(15)
    while text not in ANSI_SEQUENCE.sub(b"", seen):
        seen += sock.recv(65536)
    seen = b""


latencies = []
wait_for(b"in the game!")
for keys, then in [(b"\r", b"OPEN A HOUSE?"), (b"y", b"Your alias:"), (b"quick one\r", b"YOUR LAST WORD"),
                   (b"Quick\r", b"Press <ENTER> to Continue"), (b"\r", b"MAIN MENU"), (b"g", b"HIRED MUSCLE"),
                   (b"b", b"1,000"), (b"m", b"MAIN MENU"), (b"q", b"TOP TEN"), (b"n", b"")]:
    time.sleep(0.3)  # the door has gone quiet and waits for the key, as a caller's would
    sent = time.monotonic()
    sock.sendall(keys)
    sock.settimeout(15)
    seen = sock.recv(65536)
    latencies.append((time.monotonic() - sent) * 1000)
    if then:
        wait_for(then)
sock.close()
activator.close()
print(f"4. key to first byte of the next screen: median {statistics.median(latencies):.2f} ms,"
      f" slowest {max(latencies):.2f} ms over {len(latencies)} keys")
if statistics.median(latencies) >= 2:
    failed.append("4. the screens wait after the key")

# inetd with the shipped line, and with a plain "nowait" for comparison, where it is installed.
inetd = shutil.which("inetd") or shutil.which("inetd", path="/usr/sbin")


def under_inetd(wait_field, judged):
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    scratch = Path(tempfile.mkdtemp())
    conf = scratch / "inetd.conf"
    conf.write_text("\t".join([f"127.0.0.1:{port}", "stream", "tcp", wait_field, os.environ.get("USER", "root"),
                               "/usr/bin/env", f"env -C {game} CORVANT_MEMBERS={os.environ['CORVANT_MEMBERS']} {corvant} RLOGIN"]) + "\n")
    # -d: in the foreground, one line per connection and per started visit on standard error.
    with open(scratch / "inetd.err", "wb") as err:
        daemon = subprocess.Popen([inetd, "-d", str(conf)], stdout=subprocess.DEVNULL, stderr=err)
        time.sleep(0.5)
        answers = flood(("127.0.0.1", port))
        daemon.terminate()
        daemon.wait(timeout=10)
    started = (scratch / "inetd.err").read_text(errors="replace").count("execv")
    report_flood(f"5. flood, inetd with {wait_field}", f"{started} visits started", answers, judged)
    shutil.rmtree(scratch)
    (game / "rlogin-failures.dat").unlink(missing_ok=True)


if inetd:
    shipped_line = (root / "dist" / "corvanta-rlogin.inetd.in").read_text().splitlines()[-1].split("\t")
    under_inetd(shipped_line[3], judged=True)
    under_inetd("nowait", judged=False)
else:
    print("openbsd-inetd is not installed: the inetd line was not run")

if failed:
    print("FAILED:\n  " + "\n  ".join(failed))
    sys.exit(1)
print("the door server stayed open to its members")
PY
