#!/usr/bin/env bash
# CPU time and wake-ups of a door that waits at a prompt: `corvant LOCAL` in a pseudo-terminal,
# logged on and then left for 60 seconds without a key at its continue pause. A waiting door
# sleeps in poll until its next check is due, so it must use under 0.1 s and wake at most 3
# times in 30 seconds (each wake-up is one voluntary context switch of the process).
# Usage: bench/idle_cpu.sh [path/to/corvant] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
seconds="${2:-60}"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }

game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$game" >/dev/null

python3 - "$corvant" "$game" "$seconds" <<'PY'
import os, pty, select, sys, time

corvant, game, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
tick = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    try:  # nanoseconds on the CPU, where the kernel keeps them
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        pass
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick  # utime + stime

def wake_ups(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0

def drain(fd, until):
    # Read the door's screen so it never blocks on output; stop at `until`.
    while (left := until - time.monotonic()) > 0:
        if select.select([fd], [], [], left)[0]:
            try:
                if not os.read(fd, 65536):
                    return False
            except OSError:
                return False
    return True

pid, fd = pty.fork()
if pid == 0:
    os.chdir(game)
    os.execv(corvant, [corvant, "LOCAL"])

settle = 2.0  # start-up, and the log-on: reading the game files and drawing the screens
alive = drain(fd, time.monotonic() + settle)
if alive:
    os.write(fd, b"Bench Sysop\r")  # the log-on name; the door then waits in its pause
    alive = drain(fd, time.monotonic() + settle)
start = cpu_seconds(pid) if alive else None
woken = wake_ups(pid) if alive else 0
alive = alive and drain(fd, time.monotonic() + seconds)
if not alive or start is None:
    print("corvant ended before the measurement was over", file=sys.stderr)
    sys.exit(2)
idle = cpu_seconds(pid) - start
per_30 = (wake_ups(pid) - woken) * 30 / seconds
total = cpu_seconds(pid)
os.kill(pid, 15)  # a hang-up: the door ends at its next pass
drain(fd, time.monotonic() + 5)
if os.waitpid(pid, os.WNOHANG)[0] == 0:
    os.kill(pid, 9)
    os.waitpid(pid, 0)
print(f"cpu while waiting {seconds:.0f} s: {idle:.3f} s (whole run {total:.3f} s)")
print(f"wake-ups while waiting: {per_30:.1f} per 30 s")
sys.exit(0 if idle < 0.1 and per_30 <= 3 else 1)
PY
