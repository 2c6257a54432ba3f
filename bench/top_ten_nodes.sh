#!/usr/bin/env bash
# The top ten under many nodes at once: 16 and then 64 callers, each a different player of a
# game made by build/bench/make_bench_game, log on over pipes and press T (the top ten, which
# enters the caller's score and shows the colour bulletin) again and again.
#
# Each caller is a process of his own, as each node of a BBS is, so that no door's answer waits
# for the client to serve another node. Each caller's first T (the one that enters his score
# and may rewrite the list, paying its flushes) is a warm-up; once every caller has had his,
# all start together. Only T is timed: the Enter that ends the bulletin's pause and the status
# screen it brings come before the clock starts. The callers press first at once (each again
# as soon as his bulletin came: 64 doors and 64 callers that never wait keep more processes
# runnable than the machine has cores), then paced (each waits up to 10 ms, at random, at the
# status screen: still thousands of presses a second, many of them together, on cores that
# are not all taken).
#
# Prints, for each run, the samples, the median and the 99th percentile of the time from the
# key T to the bulletin's pause prompt and their ratio; the same less the time the caller spent
# runnable but waiting for a CPU once the door had answered (the kernel's run-queue wait of the
# caller's process, /proc/PID/schedstat), which leaves the door's time without the client's
# own delay; the door's CPU time for a press; and the mean time of the slowest 1% of presses
# with the part of it that the door and its caller spent waiting for a CPU (the two may overlap
# a little, as a door woken on its caller's core waits for the caller to go to sleep).
# Usage: bench/top_ten_nodes.sh [path/to/corvant] [players] [presses per caller]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
players="${2:-10000}"
presses="${3:-200}"
# Callers are the players CALLER B, C ... make_bench_game made; its last player is another's.
most_nodes=64
if ! [[ "$players" =~ ^[0-9]+$ && "$presses" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bench/top_ten_nodes.sh [path/to/corvant] [players] [presses per caller]" >&2
  exit 2
fi
if [ "$players" -le "$most_nodes" ]; then
  echo "top_ten_nodes.sh: $most_nodes callers need a game of at least $((most_nodes + 1)) players," \
    "each caller a different one (make_bench_game's last player is kept for the other benches)" >&2
  exit 2
fi
. "$root/bench/bench_game.sh"

CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$work/game" >/dev/null
(cd "$work/game" && "$maker" "$players" >/dev/null)

python3 - "$root" "$corvant" "$work/game" "$players" "$presses" "$most_nodes" <<'PY'
import collections, json, os, random, signal, statistics, subprocess, sys, time

root, corvant, game = sys.argv[1:4]
players, presses, most_nodes = map(int, sys.argv[4:7])
sys.path.insert(0, os.path.join(root, "bench"))
from bench_game import DROP_LINES as drop_lines, letters  # noqa: E402
PAUSE = b"to Continue"
# The status screen ends by putting the cursor at the menu's key.
STATUS_END = b"\x1b[22;1f"
TIMEOUT = 30
THINK_MS = 10
# One timed press, in ms: key to bulletin, the door's CPU, the door's and the caller's waits for
# a CPU.
Press = collections.namedtuple("Press", "took cpu door_waited caller_waited")



def node_dir(node):
    # Each node has its own drop file and door configuration, as on a BBS.
    path = os.path.join(game, f"node{node}")
    os.makedirs(path, exist_ok=True)
    lines = list(drop_lines)
    lines[9] = f"CALLER {letters(node)}".encode()  # a player make_bench_game made
    with open(os.path.join(path, "DOOR.SYS"), "wb") as f:
        f.write(b"\r\n".join(lines))
    with open(os.path.join(path, "corvant.cfg"), "wb") as f:
        f.write(os.path.join(path, "DOOR.SYS").encode() + b"\r\nBench BBS\r\nSys\r\nOp\r\n")
    return os.path.join(path, "corvant.cfg")


def run_queue_and_cpu(pid):
    """The ns a process has spent waiting for a CPU and running on one, from the kernel."""
    with open(f"/proc/{pid}/schedstat") as f:
        running, waiting, _ = f.read().split()
    return int(waiting), int(running)


class Door:
    def __init__(self, config):
        self.process = subprocess.Popen([corvant, config], cwd=game, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.out = self.process.stdout.fileno()
        self.seen = b""

    def send(self, keys):
        os.write(self.process.stdin.fileno(), keys)

    def wait_for(self, marker):
        """Read until `marker` comes; the bytes after it are kept for the next wait."""
        while marker not in self.seen:
            chunk = os.read(self.out, 65536)
            if not chunk:
                raise RuntimeError("a door ended early")
            self.seen += chunk
        self.seen = self.seen[self.seen.index(marker) + len(marker):]


def caller(node, think_ms, ready, go, results):
    """One node's visit in a process of its own: the title, the warm-up T, then the timed
    presses, each after up to `think_ms` at the status screen; the samples go to `results`."""
    thinking = random.Random(node)
    signal.alarm(TIMEOUT)  # a door that stops answering ends its caller, and the bench fails
    door = Door(node_dir(node))
    door.wait_for(PAUSE)
    door.send(b"\rT")
    door.wait_for(PAUSE)
    os.write(ready, b".")
    os.read(go, 1)
    samples = []
    me, pid = "thread-self", door.process.pid
    for _ in range(presses):
        signal.alarm(TIMEOUT)
        door.send(b"\r")
        door.wait_for(STATUS_END)
        if think_ms:
            time.sleep(thinking.uniform(0, think_ms) / 1000)
        door_wait0, door_cpu0 = run_queue_and_cpu(pid)
        my_wait0, _ = run_queue_and_cpu(me)
        start = time.monotonic_ns()
        door.send(b"T")
        door.wait_for(PAUSE)
        took = time.monotonic_ns() - start
        my_wait1, _ = run_queue_and_cpu(me)
        door_wait1, door_cpu1 = run_queue_and_cpu(pid)
        samples.append(Press(took / 1e6, (door_cpu1 - door_cpu0) / 1e6,
                             (door_wait1 - door_wait0) / 1e6, (my_wait1 - my_wait0) / 1e6))
    door.send(b"\rQN")
    door.process.stdin.close()
    door.process.wait()
    with os.fdopen(results, "w") as f:
        f.write(json.dumps(samples))


def percentile(values, fraction):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * fraction))]


def measure(nodes, think_ms):
    with open(os.path.join(game, "today.dat"), "wb") as f:
        f.write(b"JANE DOE\r\n")
    ready_r, ready_w = os.pipe()
    go_r, go_w = os.pipe()
    children = []
    for node in range(1, nodes + 1):
        results_r, results_w = os.pipe()
        pid = os.fork()
        if pid == 0:
            status = 1
            try:
                for fd in (ready_r, go_w, results_r):
                    os.close(fd)
                caller(node, think_ms, ready_w, go_r, results_w)
                status = 0
            except Exception as error:
                print(f"top_ten_nodes.sh: node {node}: {error}", file=sys.stderr)
            finally:
                os._exit(status)
        os.close(results_w)
        children.append((pid, os.fdopen(results_r)))
    os.close(ready_w)
    os.close(go_r)
    got = 0
    while got < nodes:
        dots = os.read(ready_r, nodes)
        if not dots:
            raise SystemExit("top_ten_nodes.sh: a caller stopped before his first T")
        got += len(dots)
    os.write(go_w, b"." * nodes)  # all start pressing together
    samples = []
    for pid, results in children:
        text = results.read()
        _, status = os.waitpid(pid, 0)
        if status != 0 or not text:
            raise SystemExit("top_ten_nodes.sh: a caller failed (his door stopped answering or ended)")
        samples += [Press(*press) for press in json.loads(text)]
    return samples


print(f"T on many nodes, game of {players:,} players, {presses} timed presses per caller after one "
      "that enters his score. Callers press at once (each again as soon as his bulletin came) or "
      f"paced (each waits up to {THINK_MS} ms, at random, at the status screen first).")
print("ms from the key T to the bulletin; the same less the caller's wait for a CPU (door); the "
      "door's CPU time for a press; the slowest 1% of presses, and of that the time the door and "
      "its caller spent waiting for a CPU")
print(f"{'callers':>12} {'samples':>7} {'median':>7} {'p99':>6} {'ratio':>6} "
      f"{'door':>6} {'p99':>6} {'ratio':>6} {'CPU':>6} {'CPU p99':>7} {'slowest 1%':>10} {'waiting':>7}")
for think_ms in (0, THINK_MS):
    for nodes in (16, most_nodes):
        samples = measure(nodes, think_ms)
        row = ""
        for values in ([p.took for p in samples], [p.took - p.caller_waited for p in samples]):
            median, p99 = statistics.median(values), percentile(values, 0.99)
            row += f" {median:6.2f} {p99:6.2f} {p99 / median:5.1f}x"
        cpu = [p.cpu for p in samples]
        slowest = sorted(samples)[-max(1, len(samples) // 100):]
        slow_took = statistics.mean(p.took for p in slowest)
        slow_waiting = statistics.mean(p.door_waited + p.caller_waited for p in slowest)
        callers = f"{nodes} {'paced' if think_ms else 'at once'}"
        print(f"{callers:>12} {len(samples):>7}{row} {statistics.median(cpu):6.3f} "
              f"{percentile(cpu, 0.99):7.3f} {slow_took:10.2f} {slow_waiting:7.2f}")
PY
