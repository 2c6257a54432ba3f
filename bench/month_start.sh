#!/usr/bin/env bash
# The new month at scale: for games of 1, 100,000 and 1,000,000 players (the players' files
# and indexes written straight in the game's own formats, once per size), DOOR.SYS visits
# over pipes of a caller who is offered a house and declines it:
#   normal    a day like any other: the first screen and the whole visit
#   month     the first visit of a new month, which resets the game (the background
#             clearing of the old players' files kept from starting, so that every run
#             resets the same game; the first run lets it start, and is shown apart)
#   with      a node started at the same instant as the month's first visit (it waits for
#             the reset, showing its loading line meanwhile, or does the reset itself when it
#             reaches the calendar first)
#   in        a node started once the reset holds the calendar lock (seen in /proc/locks):
#             the worst case of a node started during the reset
#   during    nodes started while the clearing of the old files runs
# Prints the medians in ms and their ratios to the normal visit of the same game, and how long
# the clearing took. The games need about 9 KB of disk for each player.
# Usage: bench/month_start.sh [path/to/corvant] [runs] [sizes...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
runs="${2:-7}"
shift $(($# > 2 ? 2 : $#))
sizes="${*:-1 100000 1000000}"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$root" "$corvant" "$work" "$runs" $sizes <<'PY'
import fcntl, os, select, shutil, statistics, subprocess, sys, threading, time

root, corvant, work, runs = sys.argv[1:5]
runs = int(runs)
sizes = [int(s) for s in sys.argv[5:]]
sys.path.insert(0, os.path.join(root, "bench"))
from bench_game import DROP_LINES as drop_lines  # noqa: E402
INDEXES = ["players.rec", "palias.rec", "message.fil", "recnum.rec", "players.gen", "today.dat",
           "corvant.mon", "payoff.dat"]

def write(path, data):
    with open(path, "wb") as f:
        f.write(data)

def generation_left(game):
    with open(os.path.join(game, "players.gen"), "rb") as f:
        return f.read().split()[1] != b"0"

def write_drop(game, name):
    lines = list(drop_lines)
    lines[9] = name  # line 10: the caller's name
    write(os.path.join(game, "DOOR.SYS"), b"\r\n".join(lines))

def today_maint(game, new_month):
    now = time.localtime()
    month = now.tm_mon
    if new_month:  # the last maintenance a month ago
        write(os.path.join(game, "maint.dat"), b'"01-01-2000"\r\n%d\r\n' % (11 if month == 12 else 12))
    else:
        write(os.path.join(game, "maint.dat"), time.strftime('"%m-%d-%Y"', now).encode() + b"\r\n%d\r\n" % month)

def make_game(game, players):
    subprocess.run([os.path.join(root, "scripts", "make-game-dir.sh"), game], check=True,
                   env=dict(os.environ, CORVANT=corvant), stdout=subprocess.DEVNULL)
    # The utility's reset began a generation: its (empty) clearing ends before players are made.
    while generation_left(game):
        time.sleep(0.01)
    write(os.path.join(game, "corvant.cfg"), os.path.join(game, "DOOR.SYS").encode() + b"\r\nBench BBS\r\nSys\r\nOp\r\n")
    # One player made by the game itself gives the record's layout.
    write_drop(game, b"Bench Template")
    today_maint(game, False)
    subprocess.run([corvant, os.path.join(game, "corvant.cfg")], cwd=game, input=b"\rYTEMPLATE\rA phrase\r\rQN",
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(os.path.join(game, "1.REC"), "rb") as f:
        template = f.read()
    real = [b'"BULLSHIT",0']
    aliases = [b"BULLSHIT"]
    directory = []
    message = b"Message file opened on 01-01-2000\r\n"
    for n in range(1, players + 1):
        alias = b"BENCH %d" % n
        name = b"BENCH PLAYER %d" % n
        write(os.path.join(game, "%d.REC" % n),
              template.replace(b"BENCH TEMPLATE", name).replace(b"TEMPLATE", alias))
        write(os.path.join(game, "%d.MSG" % n), message)
        real.append(b'"%s",%d' % (name, n))
        aliases.append(alias)
        directory.append(b'"%s",%d' % (alias, n))
    write(os.path.join(game, "players.rec"), b"\r\n".join(real) + b"\r\n")
    write(os.path.join(game, "palias.rec"), b"\r\n".join(aliases) + b"\r\n")
    write(os.path.join(game, "message.fil"), b"\r\n".join(directory) + b"\r\n")
    write(os.path.join(game, "recnum.rec"), b"%d\r\n" % players)
    os.sync()
    write_drop(game, b"Jane Newcomer")

TITLE = b"There are currently"

def visit(game, keys=b"\rN", today=True):
    """A caller offered a house who says no: ms to the first byte, to the title screen and to
    the end. A node that waits on the day's work shows its loading line first."""
    if today:  # a fresh day's visits, so no one is turned away
        write(os.path.join(game, "today.dat"), b"JANE DOE\r\n")
    start = time.monotonic()
    door = subprocess.Popen([corvant, os.path.join(game, "corvant.cfg")], cwd=game,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    door.stdin.write(keys)
    door.stdin.close()
    out = door.stdout.fileno()
    first = title = None
    shown = b""
    while True:
        select.select([out], [], [], 60)
        got = os.read(out, 65536)
        if not got:
            break
        now = time.monotonic()
        first = first or now
        shown = shown[-len(TITLE):] + got
        if title is None and TITLE in shown:
            title = now
    door.wait()
    end = time.monotonic()
    return ((first or end) - start) * 1000, ((title or end) - start) * 1000, (end - start) * 1000

def save(game):
    saved = {}
    for name in INDEXES:
        path = os.path.join(game, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                saved[name] = f.read()
    return saved

def restore(game, saved):
    # What followed the last reset (the bulletins, the deletion of the kept versions) is over
    # first: its process holds its lock until it is done.
    with open(os.path.join(game, "followup.lck"), "a") as follow_up:
        fcntl.flock(follow_up, fcntl.LOCK_EX)
    for name in INDEXES:
        path = os.path.join(game, name)
        if name in saved:
            write(path, saved[name])
        elif os.path.exists(path):
            os.unlink(path)
    # On the disk, as a month's index files are by its end: tens of megabytes still being
    # written back would slow every flush of the visits timed next.
    os.sync()

def calendar_held(inode):
    """Whether some process holds the lock of the calendar's lock file, by its inode."""
    with open("/proc/locks") as f:
        return any(line.split()[5].endswith(f":{inode}") for line in f if len(line.split()) > 5)

def medians(samples):
    return tuple(statistics.median(s[i] for s in samples) for i in range(3))

rows = []
for players in sizes:
    game = os.path.join(work, f"game{players}")
    made = time.monotonic()
    make_game(game, players)
    made = time.monotonic() - made
    visit(game)  # warm-up
    normal = medians([visit(game) for _ in range(runs)])
    saved = save(game)
    # The clearing of the old files is kept from starting (its lock held here), so that every
    # run resets the same game.
    lock = open(os.path.join(game, "oldplayers.lck"), "a")
    fcntl.flock(lock, fcntl.LOCK_EX)
    month = []
    for _ in range(runs):
        restore(game, saved)
        today_maint(game, True)
        month.append(visit(game))
    month = medians(month)
    # A node started at the same instant as the month's first visit, which it waits for.
    at_once = []
    for _ in range(runs):
        restore(game, saved)
        today_maint(game, True)
        reset = threading.Thread(target=visit, args=(game,))
        reset.start()
        at_once.append(visit(game, today=False))
        reset.join()
    at_once = medians(at_once)
    # A node started the moment the reset is seen holding the calendar's lock.
    calendar = os.stat(os.path.join(game, "maint.dat.lck")).st_ino
    in_reset, missed = [], 0
    for _ in range(runs):
        restore(game, saved)
        today_maint(game, True)
        reset = threading.Thread(target=visit, args=(game,))
        reset.start()
        while reset.is_alive() and not calendar_held(calendar):
            pass
        if reset.is_alive():
            in_reset.append(visit(game, today=False))
        else:
            missed += 1
        reset.join()
    in_reset = medians(in_reset) if in_reset else (float("nan"),) * 3
    # Then the real thing: the reset starts its clearing, a node starts at the same instant,
    # and more while the clearing runs.
    restore(game, saved)
    today_maint(game, True)
    lock.close()
    started = time.monotonic()
    first_month = visit(game)
    during = []
    while generation_left(game) and len(during) < runs:
        during.append(visit(game))
    while generation_left(game):
        time.sleep(0.05)
    cleared = time.monotonic() - started
    during = medians(during) if during else (float("nan"),) * 3
    rows.append((players, made, normal, first_month, month, at_once, in_reset, missed, during, cleared))
    shutil.rmtree(game)

print(f"median ms of {runs} visits (first byte / title screen / whole visit), ratio to the normal"
      " visit of the same game")
for players, made, normal, first_month, month, at_once, in_reset, missed, during, cleared in rows:
    def show(label, times):
        print(f"  {label:34}" + "".join(f" {t:8.1f} {t / n:5.2f}x" for t, n in zip(times, normal)))
    print(f"{players:,} players (made in {made:.0f} s)")
    show("normal visit", normal)
    show("first visit of a month", month)
    show("  the same, starting the clearing", first_month)
    show("node started with the reset", at_once)
    show(f"node started in the reset ({runs - missed} of {runs})", in_reset)
    show("nodes started during the clearing", during)
    print(f"  the clearing of {players:,} players' files took {cleared:.1f} s in the background")
PY
