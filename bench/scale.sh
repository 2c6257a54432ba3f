#!/usr/bin/env bash
# How the door's steps grow with the number of players: games of 1, 10,000 and 100,000 players
# (and 1,000,000 with --million; made by the sysop utility's reset and
# build/bench/make_bench_game, which writes the players in the game's own formats), and for
# each a DOOR.SYS visit over pipes of
#   visit    a returning player logs on and quits at once
#   create   a new caller creates his player and quits
#   list     a returning player asks for LIST at the message recipient prompt
#   covert   a returning player spies on a rival: the covert victim lookup
#   month    the first visit of a new month: the month reset begins a new generation of
#            players (the ended players' files are cleared in the background, kept from
#            starting here; the game is put back after each run)
# Prints the median wall time of each (the whole visit, start-up included) and its ratio to the
# same step in the 1-player game of the same run (the covert lookup needs a rival there, so its
# smallest game has 2 players), with the bytes the visit read and wrote (the kernel's rchar and
# wchar of the process) as ratios too.
#
# --bytes is the short form for the test suite: one run of each step but the month in games of
# 1 and 10,000 players, timing nothing; it fails when a step reads or writes more than
# 4 times the bytes of the 1-player game, which is what a step that reads or rewrites a
# whole index file again looks like.
# Usage: bench/scale.sh [--million | --bytes] [path/to/corvant] [runs] [sizes...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=time
sizes_default="1 10000 100000"
case "${1:-}" in
  --million) sizes_default="1 10000 100000 1000000"; shift ;;
  --bytes) mode=bytes; sizes_default="1 10000"; shift ;;
esac
corvant="$(realpath "${1:-$root/build/corvant}")"
runs="${2:-7}"
[ "$mode" = bytes ] && runs=1
shift $(($# > 2 ? 2 : $#))
sizes="${*:-$sizes_default}"
. "$root/bench/bench_game.sh"

python3 - "$root" "$corvant" "$maker" "$work" "$runs" "$mode" $sizes <<'PY'
import fcntl, os, shutil, statistics, subprocess, sys, time

root, corvant, maker, work, runs, mode = sys.argv[1:7]
runs = int(runs)
sizes = [int(s) for s in sys.argv[7:]]
# Bytes that may be read or written at 10,000 players for each byte of the 1-player game.
BYTES_LIMIT = 4
sys.path.insert(0, os.path.join(root, "bench"))
from bench_game import DROP_LINES as drop_lines, letters  # noqa: E402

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
    door.stdin.write(keys)
    door.stdin.close()
    # Ended but not yet reaped, the process still shows what it read and wrote in all.
    os.waitid(os.P_PID, door.pid, os.WEXITED | os.WNOWAIT)
    took = (time.monotonic() - start) * 1000
    with open(f"/proc/{door.pid}/io") as f:
        io = dict(line.split(": ") for line in f.read().splitlines())
    door.wait()
    return took, int(io["rchar"]), int(io["wchar"])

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

# What the month reset changes, put back before each run so that every run resets the same game.
MONTH_FILES = ["players.rec", "palias.rec", "message.fil", "recnum.rec", "players.gen", "today.dat",
               "corvant.mon", "payoff.dat", "condom.pri", "CORVANT.BUL", "maint.dat"]

def month(path, players, record, run):
    # Last maintenance in another month: the reset runs, and the caller is then a new player
    # who leaves at the first question. The background clearing of the ended players' files
    # is kept from starting (its lock is held), as it runs after the visit, not in it.
    saved = {}
    for name in MONTH_FILES:
        with open(os.path.join(path, name), "rb") as f:
            saved[name] = f.read()
    with open(os.path.join(path, "maint.dat"), "wb") as f:
        f.write(b'"01-01-2000"\r\n' + (b"11" if time.localtime().tm_mon == 12 else b"12") + b"\r\n")
    with open(os.path.join(path, "oldplayers.lck"), "a") as clearing:
        fcntl.flock(clearing, fcntl.LOCK_EX)
        took = visit(path, b"\rN")
        # What follows the reset (the bulletins, the kept versions, the clearing's start) runs
        # after the visit, in a process that holds its lock until it is done: waited for, so
        # that the next run (or the game's removal) finds it over and no clearing started.
        with open(os.path.join(path, "followup.lck"), "a") as follow_up:
            fcntl.flock(follow_up, fcntl.LOCK_EX)
    for name, data in saved.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)
    return took

steps = [
    ("visit", returning(b"\rQN"), runs),
    ("create", create, runs),
    ("list", returning(b"\rMELIST\r\rMQN"), runs),
    ("covert", covert, runs),
    ("month", month, runs),
]
if mode == "bytes":
    steps = steps[:-1]

results = {}
for players in sizes:
    game = os.path.join(work, f"game{players}")
    record = make_game(game, players)
    for name, step, count in steps:
        size = players
        if name == "covert" and players < 2:
            size = 2
            record = make_game(game, size)
        samples = []
        if name != "month":
            step(game, size, record, -1)  # warm-up: caches, message.ply, the top ten
        for run in range(count):
            samples.append(step(game, size, record, run))
        results[(name, players)] = [statistics.median(s[i] for s in samples) for i in range(3)]
    shutil.rmtree(game)

base = sizes[0]
if mode == "bytes":
    print(f"bytes read and written by one visit, ratio to the {base}-player game")
    print(f"{'step':8}" + "".join(f"{p:>26,}" for p in sizes))
    failed = []
    for name, _, _ in steps:
        row = f"{name:8}"
        for players in sizes:
            _, read, wrote = results[(name, players)]
            _, base_read, base_wrote = results[(name, base)]
            ratios = (read / base_read, wrote / max(base_wrote, 1))
            row += f"{read:>9} {ratios[0]:4.1f}x {wrote:>7} {ratios[1]:4.1f}x"
            if max(ratios) > BYTES_LIMIT:
                failed.append(f"{name} at {players:,} players")
        print(row)
    if failed:
        print("grows with the game: " + ", ".join(failed), file=sys.stderr)
        sys.exit(1)
    sys.exit(0)

print(f"median ms of {runs} runs, ratio to the {base}-player game;")
print("then the bytes read and written as ratios")
print(f"{'step':8}" + "".join(f"{p:>30,}" for p in sizes))
for name, _, _ in steps:
    row = f"{name:8}"
    for players in sizes:
        if (name, players) not in results:
            row += f"{'-':>30}"
            continue
        ms, read, wrote = results[(name, players)]
        _, base_read, base_wrote = results[(name, base)]
        row += (f"{ms:10.1f} {ms / results[(name, base)][0]:5.1f}x"
                f" r{read / base_read:5.1f}x w{wrote / max(base_wrote, 1):5.1f}x")
    print(row)
PY
