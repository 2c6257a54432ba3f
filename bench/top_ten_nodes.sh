#!/usr/bin/env bash
# The top ten under many nodes at once: 16 and then 64 callers, each a different player of a
# game made by build/bench/make_bench_game, log on over pipes at the same moment and press T
# (the top ten, which enters the caller's score and shows the colour bulletin) again and again.
# Each caller's first T (the one that enters his score and may rewrite the list, paying its
# flushes) is a warm-up; then all nodes press T together. Prints, for each number of nodes, the
# median and the 99th percentile of the time from the key T to the bulletin's pause prompt,
# and their ratio.
# Usage: bench/top_ten_nodes.sh [path/to/corvant] [players] [presses per caller]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
players="${2:-10000}"
presses="${3:-20}"
. "$root/bench/bench_game.sh"

CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$work/game" >/dev/null
(cd "$work/game" && "$maker" "$players" >/dev/null)

python3 - "$root" "$corvant" "$work/game" "$players" "$presses" <<'PY'
import os, select, statistics, subprocess, sys, time

root, corvant, game, players, presses = sys.argv[1:6]
players, presses = int(players), int(presses)
fixture = os.path.join(root, "tests", "fixtures", "dropfiles", "synchronet_native-DOOR.SYS")
with open(fixture, "rb") as f:
    drop_lines = f.read().splitlines()
PAUSE = b"to Continue"

def letters(n):
    out = ""
    while n > 0:
        out = chr(ord("A") + n % 26) + out
        n //= 26
    return out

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

class Caller:
    """One node's visit, driven by the loop below: each key is sent the moment the door shows
    the pause its last one led to."""
    def __init__(self, config):
        self.door = subprocess.Popen([corvant, config], cwd=game, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.seen = 0      # pause prompts shown so far
        self.tail = b""    # the end of the output, where a prompt may be cut in two
        self.sent_at = None

    def send(self, keys):
        self.door.stdin.write(keys)
        self.door.stdin.flush()

    def read(self):
        chunk = os.read(self.door.stdout.fileno(), 65536)
        if not chunk:
            raise RuntimeError("a door ended early")
        text = self.tail + chunk
        self.seen += text.count(PAUSE)
        self.tail = text[-(len(PAUSE) - 1):] if not text.endswith(PAUSE) else b""

def run_until(callers, done, step):
    """Read every door until `done(caller)` holds for all; `step(caller)` runs on each pause."""
    by_fd = {c.door.stdout.fileno(): c for c in callers}
    while not all(done(c) for c in callers):
        ready, _, _ = select.select(list(by_fd), [], [], 30)
        if not ready:
            raise RuntimeError("the doors stopped answering")
        for fd in ready:
            c = by_fd[fd]
            before = c.seen
            c.read()
            if c.seen > before:
                step(c)

print(f"T, {presses} presses per caller, game of {players:,} players: ms from the key to the bulletin")
print(f"{'nodes':>6} {'median':>8} {'p99':>8} {'p99/median':>11}")
for nodes in (16, 64):
    with open(os.path.join(game, "today.dat"), "wb") as f:
        f.write(b"JANE DOE\r\n")
    configs = [node_dir(n) for n in range(1, nodes + 1)]
    callers = [Caller(c) for c in configs]
    # The title's pause, then an untimed T that enters each caller's score.
    run_until(callers, lambda c: c.seen >= 1, lambda c: None)
    for c in callers:
        c.send(b"\rT")
    run_until(callers, lambda c: c.seen >= 2, lambda c: None)
    times = []
    def press(c):
        if c.sent_at is not None:
            times.append((time.monotonic() - c.sent_at) * 1000)
        if c.seen - 2 < presses:
            c.sent_at = time.monotonic()
            c.send(b"\rT")
        else:
            c.sent_at = None
    for c in callers:
        press(c)
    run_until(callers, lambda c: c.seen >= presses + 2, press)
    for c in callers:
        c.send(b"\rQN")
        c.door.stdin.close()
    for c in callers:
        c.door.wait()
    times.sort()
    median = statistics.median(times)
    p99 = times[min(len(times) - 1, int(len(times) * 0.99))]
    print(f"{nodes:>6} {median:8.2f} {p99:8.2f} {p99 / median:10.1f}x")
PY
