#!/usr/bin/env bash
# Start-up time and memory of a whole short visit (the times include GNU time's own start): a DOOR.SYS caller whose connection is a
# pipe logs on, passes the title screen and hangs up at once. Prints the wall time of the
# visit and the largest resident size the process reached, and, when a C compiler is there,
# the time of a C program that only reads the title screen's file and writes it out: the
# least any program showing that screen can take.
# Usage: bench/startup.sh [path/to/corvant] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
runs="${2:-20}"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (Debian package time)" >&2; exit 2; }

game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$game" >/dev/null
cp "$root/tests/fixtures/dropfiles/synchronet_native-DOOR.SYS" "$game/DOOR.SYS"
printf '%s\r\nCorvanta Bench BBS\r\nSys\r\nOp\r\n' "$game/DOOR.SYS" > "$game/corvant.cfg"
if command -v cc >/dev/null; then
  cat > "$game/least.c" <<'C'
#include <fcntl.h>
#include <unistd.h>
int main(void) {
  char screen[8192];
  int fd = open("corv0002.dat", O_RDONLY);
  ssize_t n = read(fd, screen, sizeof screen);
  close(fd);
  if (n > 0 && write(1, screen, (size_t)n) != n) return 1;
  return 0;
}
C
  cc -O2 -o "$game/least" "$game/least.c"
fi

python3 - "$corvant" "$game" "$runs" <<'PY'
import os, subprocess, sys, time

corvant, game, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
report = os.path.join(game, "time.txt")
times, peak_kib = [], 0
for _ in range(runs):
    # A fresh day's visit list, so no run is turned away as one visit too many.
    with open(os.path.join(game, "today.dat"), "wb") as f:
        f.write(b"JANE DOE\r\n")
    start = time.monotonic()
    # The title screen's pause, then the line drops (end of input).
    # Through GNU time: a child forked from Python counts Python's pages in its peak size.
    door = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report,
                             corvant, os.path.join(game, "corvant.cfg")], cwd=game,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    door.stdin.write(b"\r")
    door.stdin.close()
    door.wait()
    times.append(time.monotonic() - start)
    with open(report) as f:
        peak_kib = max(peak_kib, int(f.read().split()[-1]))
rss_kib = peak_kib
times.sort()
median = times[len(times) // 2]
print(f"visit to the login and hang-up: median {median * 1000:.1f} ms, "
      f"worst {times[-1] * 1000:.1f} ms over {runs} runs")
print(f"largest resident size: {rss_kib / 1024:.1f} MiB")
least = os.path.join(game, "least")
if os.path.exists(least):
    # Both without GNU time, whose own start would hide the difference.
    def median_of(command, keys):
        taken = []
        for _ in range(runs):
            with open(os.path.join(game, "today.dat"), "wb") as f:
                f.write(b"JANE DOE\r\n")
            start = time.monotonic()
            subprocess.run(command, cwd=game, input=keys, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            taken.append(time.monotonic() - start)
        return sorted(taken)[len(taken) // 2]
    least_median = median_of([least], b"")
    visit_median = median_of([corvant, os.path.join(game, "corvant.cfg")], b"\r")
    print(f"the same visit {visit_median * 1000:.1f} ms against {least_median * 1000:.1f} ms for a C "
          f"program that reads and writes the title screen: {visit_median / least_median:.1f} times")
PY
