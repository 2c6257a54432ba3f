#!/usr/bin/env bash
# A 16-node soak of the one player store (not part of CI). Sixteen callers create their
# houses at once; the sysop then gives every house cash, levels and thugs; then all sixteen
# play at once for many rounds, each attacking the others (vault, steal, destroy, spy) while
# being attacked; a vault is cracked by reading the door's hints, so money moves. Afterwards:
# no girl is in two houses and none is lost, every dollar is in some house, every notice is
# whole, and every house's cash and level add up with the notices it was sent and caused.
# Usage: bench/soak.sh [path/to/corvant] [rounds per visit] [visits]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
rounds="${2:-20}"
visits="${3:-2}"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }

game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
CORVANT="$corvant" "$root/scripts/make-game-dir.sh" "$game" >/dev/null

python3 - "$corvant" "$game" "$root" "$rounds" "$visits" <<'PY'
import collections, itertools, os, random, re, subprocess, sys, threading, time

corvant, game, root, rounds, visits = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
NODES = 16
# Aliases of letters that do nothing at the main menu, the covert menu or the message menu,
# so that keys typed ahead of the screen never buy, hire, dump or delete anything.
ALIASES = ["".join(p) for p in itertools.product("IJOZ", repeat=3)][:NODES]


def game_file(name):
    for entry in os.listdir(game):
        if entry.lower() == name.lower():
            return os.path.join(game, entry)
    return os.path.join(game, name)


def read_lines(name):
    with open(game_file(name), "rb") as f:
        return f.read().decode("cp437").split("\r\n")


def set_line(name, number, text):
    lines = read_lines(name)
    lines[number - 1] = text
    with open(game_file(name), "wb") as f:
        f.write("\r\n".join(lines).encode("cp437"))


set_line("sysop.cfg", 4, "9")    # visits a day
set_line("sysop.cfg", 10, "999")  # covert actions a day
set_line("sysop.cfg", 11, "14")  # vault tries: enough to halve 0 to 9998 down to one

sample = open(os.path.join(root, "tests/fixtures/dropfiles/synchronet_native-DOOR.SYS"), "rb").read()
configs = []
for node in range(NODES):
    folder = os.path.join(game, "nodes", str(node + 1))
    os.makedirs(folder)
    lines = sample.split(b"\n")
    lines[9] = f"Soak Caller {node + 1}".encode()
    with open(os.path.join(folder, "DOOR.SYS"), "wb") as f:
        f.write(b"\n".join(lines))
    cfg = os.path.join(folder, "corvant.cfg")
    with open(cfg, "wb") as f:
        f.write(f"{folder}/DOOR.SYS\r\nSoak BBS\r\nSys\r\nOp\r\n".encode())
    configs.append(cfg)


class Caller:
    """The caller's side of a visit: keys typed at a steady pace, and the door's output to wait on."""

    def __init__(self, door, pace):
        self.door, self.pace = door, pace
        self.seen = bytearray()
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while chunk := os.read(self.door.stdout.fileno(), 65536):
            with self.changed:
                self.seen += chunk
                self.changed.notify_all()

    def send(self, keys):
        for key in keys:
            self.door.stdin.write(key.encode())
            self.door.stdin.flush()
            time.sleep(self.pace)

    def mark(self):
        with self.changed:
            return len(self.seen)

    def wait_for(self, pieces, since, timeout):
        """The first of `pieces` the door sent after `since`, or None when none came in time."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                sent = bytes(self.seen[since:])
                found = [(sent.find(p), p) for p in pieces if sent.find(p) >= 0]
                if found:
                    return min(found)[1]
                left = deadline - time.monotonic()
                if left <= 0 or not self.changed.wait(left):
                    return None


def crack_vault(victim):
    """Operation 1 against `victim`: fight first if need be, then halve the range at each hint."""
    def run(caller):
        since = caller.mark()
        caller.send("c1" + victim + "\r")
        # A fight is a few rounds; anything else (no thugs left, no actions left) ends it.
        for _ in range(60):
            seen = caller.wait_for([b"CRACK THE VAULT", b"VICTORY", b"BEATEN", b"cannot be found", b"Out of",
                                    b"first!", b"Not Found"], since, 0.3)
            if seen == b"CRACK THE VAULT":
                break
            if seen == b"VICTORY":
                since = caller.mark()
                caller.send("\r")
            elif seen is None:
                caller.send("a")
            else:
                return
        else:
            return
        low, high = 0, 9998
        while low <= high:
            guess = (low + high) // 2
            since = caller.mark()
            caller.send(f"{guess:04d}")
            hint = caller.wait_for([b"Too Low!", b"Too High!", b"You managed to steal", b"NO TRIES"], since, 10)
            if hint == b"Too Low!":
                low = guess + 1
            elif hint == b"Too High!":
                high = guess - 1
            else:
                break
        if low > high:
            caller.send("m")
    return run


def visit(node, script, pace=0.004):
    """One visit of a node's caller: the script's keys typed ahead at a steady pace (or played
    against the door's output), then the line drops."""
    door = subprocess.Popen([corvant, configs[node]], cwd=game, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    caller = Caller(door, pace)
    try:
        for item in ([script] if isinstance(script, str) else script):
            if isinstance(item, str):
                caller.send(item)
            else:
                item(caller)
        door.stdin.close()
    except BrokenPipeError:
        pass
    try:
        return door.wait(timeout=300)
    except subprocess.TimeoutExpired:
        door.kill()
        raise AssertionError(f"node {node + 1} hung")


def all_at_once(script):
    failures = []

    def run(node):
        try:
            visit(node, script(node))
        except Exception as e:  # noqa: BLE001
            failures.append(f"node {node + 1}: {e}")
    threads = [threading.Thread(target=run, args=(n,)) for n in range(NODES)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures, failures


# Sixteen new houses at once, each with three girls from the street and two thugs.
all_at_once(lambda n: "\ry" + ALIASES[n] + "\rsoak\r\r" + "flklklkm" + "gbbm" + "qn")
records = {}
for line in read_lines("players.rec")[1:]:
    m = re.match(r'"(.*)",(\d+)$', line)
    if m:
        records[int(m.group(2))] = m.group(1)
assert len(records) == NODES, records

# The sysop makes the houses worth attacking.
for n in records:
    set_line(f"{n}.REC", 18, "50000")
    set_line(f"{n}.REC", 19, "10")
    set_line(f"{n}.REC", 20, "10")


def house(n):
    lines = read_lines(f"{n}.REC")
    girls = [tuple(re.match(r'"(.*)",(\S+?),"(.)",(\S+?),', s).group(1, 2, 4)) for s in lines[6:16]
             if not s.startswith('"EMPTY"')]
    return {"alias": lines[0], "cash": float(lines[17]), "level": float(lines[18]), "girls": girls,
            "open": float(lines[20])}


before = {n: house(n) for n in records}


def attacks(n):
    rng = random.Random(n)
    script = ["\r"]
    for _ in range(rounds):
        victim = rng.choice([a for a in ALIASES if a != ALIASES[n]])
        op = rng.choice("1235")
        if op == "1":
            script.append(crack_vault(victim))
        else:
            script.append("c" + op + victim + "\r" + "a" * 40 +
                          {"2": str(rng.randint(1, 10)) + "\r\r", "3": "\r", "5": "\r"}[op])
        script.append("\rmr")
    return script + ["qn"]


for _ in range(visits):
    all_at_once(attacks)

after = {n: house(n) for n in records}

# No girl in two houses, none lost: the girls, as hired, are the same set.
girls_before = collections.Counter(g for h in before.values() for g in h["girls"])
girls_after = collections.Counter(g for h in after.values() for g in h["girls"])
assert girls_before == girls_after, (girls_before - girls_after, girls_after - girls_before)
for n, h in after.items():
    assert 10 - h["open"] == len(h["girls"]), (n, h)

# Every notice whole, and what the notices say adds up with the houses.
separator = "-" * 58
header = re.compile(r"^Message from Corvanta on \d\d-\d\d-\d{4} at \d\d:\d\d:\d\d$")
patterns = [re.compile(p) for p in (
    r"^Your THUGS were in a fight with (?P<who>.+)$",
    r"^(?P<who>.+) stole +(?P<cash>-?[\d.]+) +dollars from you!$",
    r"^(?P<who>.+) stole a whore from you!$",
    r"^(?P<who>.+) tried to steal a whore from you!$",
    r"^(?P<who>.+) destroyed +(?P<levels>\d+) level from your house!$",
    r"^(?P<who>.+) tried destroying a level from your house!$",
    r"^ ?\d+ thugs were killed in the process! <grin>$",
    r"^(?P<who>.+) spied on you!$",
)]
lost_cash, won_cash = collections.Counter(), collections.Counter()
lost_levels = collections.Counter()
lost_girls, won_girls = collections.Counter(), collections.Counter()
notices = 0
for n in records:
    lines = read_lines(f"{n}.MSG")
    assert lines[0].startswith("Message file opened on "), lines[0]
    i = 1
    while i < len(lines) and lines[i] != "":
        assert lines[i] == separator and header.match(lines[i + 1]), (n, lines[i:i + 3])
        i += 2
        while i < len(lines) and lines[i] not in (separator, ""):
            match = next((m for m in (p.match(lines[i]) for p in patterns) if m), None)
            assert match, (n, lines[i])
            who = match.groupdict().get("who")
            if match.groupdict().get("cash"):
                lost_cash[n] += float(match.group("cash"))
                won_cash[who] += float(match.group("cash"))
            if match.groupdict().get("levels"):
                lost_levels[n] += int(match.group("levels"))
            if "stole a whore" in lines[i]:
                lost_girls[n] += 1
                won_girls[who] += 1
            notices += 1
            i += 1
# Every dollar is in some house: the vaults only move cash from one to another.
cash_before = sum(h["cash"] for h in before.values())
cash_after = sum(h["cash"] for h in after.values())
assert cash_after == cash_before, (cash_before, cash_after)
assert sum(lost_cash.values()) > 0, "no vault was cracked: no money moved"
for n in records:
    b, a = before[n], after[n]
    assert a["cash"] == b["cash"] - lost_cash[n] + won_cash[b["alias"]], (n, b, a)
    assert a["level"] == b["level"] - lost_levels[n], (n, b, a)
    assert len(a["girls"]) == len(b["girls"]) - lost_girls[n] + won_girls[b["alias"]], (n, b, a)
print(f"soak: {NODES} nodes, {visits} visits of {rounds} rounds each; {notices} notice lines; "
      f"{sum(lost_girls.values())} girls stolen, {sum(lost_levels.values())} levels destroyed, "
      f"{sum(lost_cash.values()):.0f} dollars taken, {cash_after:.0f} of {cash_before:.0f} "
      f"accounted for; every house adds up")
PY
