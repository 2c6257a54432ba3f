#!/usr/bin/env bash
# Many member BBSes' callers at once on one door server: 16 rlogin visits from two tags,
# each handed its own `corvant RLOGIN` as systemd's socket activation does, all started
# together. Every caller opens a house, hires a thug and quits; then every door must have
# ended with status 0 and every player must be in the game with his thug.
# Usage: bench/door_server.sh [path/to/corvant] [visits]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
visits="${2:-16}"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }

game="$(mktemp -d)"
members="$(mktemp)"  # out of the game directory, as the door reads it
trap 'rm -rf "$game" "$members"' EXIT
CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$game" >/dev/null
printf 'VRX k3T9-wq8Z:Lm2p 45 Vertrauen BBS\nDRG Jq5vN8sLmA2xQw7e 30\n' >"$members"

python3 - "$root/tests/e2e" "$corvant" "$game" "$visits" "$members" <<'PY'
import re, sys, threading, time
from pathlib import Path

sys.path.insert(0, sys.argv[1])
from rlogin_server import Activator, RloginClient, handshake

corvant, game, visits = sys.argv[2], Path(sys.argv[3]), int(sys.argv[4])
members = [("VRX", "k3T9-wq8Z:Lm2p"), ("DRG", "Jq5vN8sLmA2xQw7e")]
ANSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


class Visit(threading.Thread):
    """One caller: the visit's keys, each sent once the door shows what it waits for."""

    def __init__(self, n, client):
        super().__init__()
        self.n, self.client, self.seen, self.error, self.took = n, client, b"", None, None

    def expect(self, text, timeout=30.0):
        deadline = time.monotonic() + timeout
        while text.encode() not in ANSI.sub(b"", self.seen):
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"visit {self.n}: {text!r} never came")
            self.client.sock.settimeout(left)
            data = self.client.sock.recv(65536)
            if not data:
                raise AssertionError(f"visit {self.n}: the door hung up before {text!r}")
            self.seen += data
        self.seen = b""

    def send(self, keys):
        self.client.sock.sendall(keys.encode())

    def run(self):
        started = time.monotonic()
        tag, secret = members[self.n % 2]
        try:
            self.client.sock.sendall(handshake(f"{tag}:{secret}", f"Caller {self.n}"))
            for wait, keys in [("in the game!", "\r"), ("OPEN A HOUSE?", "y"),
                               ("Your alias:", f"bench {chr(ord('a') + self.n % 26) * (1 + self.n // 26)}\r"), ("YOUR LAST WORD", "Busy night\r"),
                               ("Press <ENTER> to Continue", "\r"), ("MAIN MENU", "g"),
                               ("HIRED MUSCLE", "b"), ("1,000", "m"), ("MAIN MENU", "q"),
                               ("TOP TEN", "n")]:
                self.expect(wait)
                self.send(keys)
            self.client.sock.settimeout(30)
            while self.client.sock.recv(65536):
                pass  # the goodbye, then the door closes the connection
            self.took = time.monotonic() - started
        except Exception as e:  # reported with the others below
            self.error = e


activator = Activator(game, corvant, env={"CORVANT_MEMBERS": sys.argv[5]})
doors, callers = [], []
for n in range(visits):
    callers.append(Visit(n, RloginClient(activator.address)))
    doors.append(activator.accept_one(None))
activator.close()
started = time.monotonic()
for c in callers:
    c.start()
for c in callers:
    c.join()
statuses = [d.wait(timeout=30) for d in doors]
wall = time.monotonic() - started

failed = [str(c.error) for c in callers if c.error] + \
         [f"door {n} ended with {s}" for n, s in enumerate(statuses) if s != 0]
records = {p.name.upper(): p for p in game.iterdir()}  # the game's names carry no case
names = records["PLAYERS.REC"].read_bytes().decode("cp437")
for n in range(visits):
    if f'"{members[n % 2][0]}/CALLER {n}"' not in names:
        failed.append(f"caller {n} is not among the players")
for number in range(1, visits + 1):
    record = records.get(f"{number}.REC")
    if record is None or record.read_bytes().split(b"\r\n")[19] != b"1":
        failed.append(f"player {number} has no thug saved")
print(f"{visits} door-server visits from two tags at once: {wall:.2f} s in all, "
      f"slowest visit {max(c.took or 0 for c in callers):.2f} s")
if failed:
    print("FAILED:\n  " + "\n  ".join(failed))
    sys.exit(1)
print("every visit played and ended cleanly")
PY
