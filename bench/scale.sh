#!/usr/bin/env bash
# How the door's steps grow with the number of players: games of 1, 1,000, 10,000 and 100,000
# players (made by the sysop utility's reset and build/bench/make_bench_game, which writes the
# players with the game's own writers), and for each a DOOR.SYS visit over pipes of
#   visit    a returning player logs on and quits at once
#   create   a new caller creates his player and quits
#   list     a returning player asks for LIST at the message recipient prompt
#   covert   a returning player spies on a rival: the covert victim lookup
#   month    the first visit of a new month: the month reset wipes the game
# Prints the median wall time of each (the whole visit, start-up included) and its ratio to the
# same step in the 1-player game of the same run (the covert lookup needs a rival there, so its
# smallest game has 2 players). The month reset also shows its time per 1,000 players.
# Usage: bench/scale.sh [path/to/corvant] [runs] [sizes...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
runs="${2:-7}"
shift $(($# > 2 ? 2 : $#))
sizes="${*:-1 1000 10000 100000}"
maker="$(dirname "$corvant")/bench/make_bench_game"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }
[ -x "$maker" ] || { echo "no $maker (build it first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$root" "$corvant" "$maker" "$work" "$runs" $sizes <<'PY'
import os, shutil, statistics, subprocess, sys, time

root, corvant, maker, work, runs = sys.argv[1:6]
runs = int(runs)
sizes = [int(s) for s in sys.argv[6:]]
fixture = os.path.join(root, "tests", "fixtures", "dropfiles", "synchronet_native-DOOR.SYS")
with open(fixture, "rb") as f:
    drop_lines = f.read().splitlines()

def letters(n):
    out = ""
    while n > 0:
        out = chr(ord("A") + n % 26) + out
        n //= 26
    return out

def make_game(path, players):
    if os.path.exists(path):
        shutil.rmtree(path)
    subprocess.run([os.path.join(root, "scripts", "make-game-dir.sh"), path], check=True,
                   env=dict(os.environ, CORVANT=corvant), stdout=subprocess.DEVNULL)
    subprocess.run([maker, str(players)], cwd=path, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(path, "corvant.cfg"), "wb") as f:
        f.write(os.path.join(path, "DOOR.SYS").encode() + b"\r\nBench BBS\r\nSys\r\nOp\r\n")
    write_drop(path, b"Velvet Rose")
    with open(os.path.join(path, f"{players}.REC"), "rb") as f:
        return f.read()  # the caller's record, put back before each run

def write_drop(path, name):
    lines = list(drop_lines)
    lines[9] = name  # line 10: the caller's name
    with open(os.path.join(path, "DOOR.SYS"), "wb") as f:
        f.write(b"\r\n".join(lines))

def visit(path, keys):
    with open(os.path.join(path, "today.dat"), "wb") as f:
        f.write(b"JANE DOE\r\n")  # a fresh day's visits, so none is turned away
    start = time.monotonic()
    door = subprocess.Popen([corvant, os.path.join(path, "corvant.cfg")], cwd=path,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    door.communicate(keys)
    return (time.monotonic() - start) * 1000

def returning(keys):
    def step(path, players, record, run):
        with open(os.path.join(path, f"{players}.REC"), "wb") as f:
            f.write(record)
        return visit(path, keys)
    return step

def create(path, players, record, run):
    write_drop(path, f"Newcomer {letters(run + 1)}".encode())
    alias = f"NEWBIE {letters(run + 1)}".encode()
    took = visit(path, b"\rY" + alias + b"\rA phrase\r\rQN")
    write_drop(path, b"Velvet Rose")
    return took

def victim(players):
    return f"BENCH {letters(players - 1)}".encode()

def covert(path, players, record, run):
    with open(os.path.join(path, f"{players}.REC"), "wb") as f:
        f.write(record)
    return visit(path, b"\rC5" + victim(players) + b"\r\rMQN")

def month(path, players, record, run):
    # Last maintenance in another month: the reset runs, and the caller is then a new player
    # who leaves at the first question.
    with open(os.path.join(path, "maint.dat"), "wb") as f:
        f.write(b'"01-01-2000"\r\n' + (b"11" if time.localtime().tm_mon == 12 else b"12") + b"\r\n")
    return visit(path, b"\rN")

steps = [
    ("visit", returning(b"\rQN"), runs),
    ("create", create, runs),
    ("list", returning(b"\rMELIST\r\rMQN"), runs),
    ("covert", covert, runs),
    ("month", month, max(3, runs // 3)),
]

results = {}
for players in sizes:
    game = os.path.join(work, f"game{players}")
    record = make_game(game, players)
    for name, step, count in steps:
        size = players
        if name == "covert" and players < 2:
            size = 2
            record = make_game(game, size)
        times = []
        if name != "month":
            step(game, size, record, -1)  # warm-up: caches, message.ply, the top ten
        for run in range(count):
            if name == "month" and run > 0:
                record = make_game(game, size)  # the reset wiped the players
            times.append(step(game, size, record, run))
        results[(name, players)] = statistics.median(times)
    shutil.rmtree(game)

base = sizes[0]
print(f"median ms of {runs} runs (month reset: {max(3, runs // 3)}), ratio to the {base}-player game")
print(f"{'step':8}" + "".join(f"{p:>18,}" for p in sizes))
for name, _, _ in steps:
    row = f"{name:8}"
    for players in sizes:
        ms = results[(name, players)]
        row += f"{ms:10.1f} {ms / results[(name, base)]:5.1f}x "
    print(row)
row = f"{'month/1k':8}"
for players in sizes:
    row += f"{results[('month', players)] / max(players / 1000, 1):10.1f} ms   "
print(row)
PY
