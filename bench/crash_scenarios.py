"""The visits bench/crash_replay.py records, and what it asks of each game a power cut left.

A scenario prepares a game, records one or more visits of the real corvant with strace, and
names its milestones: a text the caller was shown once a change was made (or the end of a
recording), after which a power cut may no longer undo the change. Its check plays on the
damaged game with the real corvant, which finishes whatever was cut short, and returns what
is wrong, or None.
"""

import fcntl
import os
import re
import select
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DROP_SAMPLE = os.path.join(ROOT, "tests", "fixtures", "dropfiles", "synchronet_native-DOOR.SYS")
TRACED = "openat,write,pwrite64,ftruncate,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,link,linkat"
NOT_READY = b"not ready"

ROSE, ROSIE = b"Velvet Rose", b"ROSIE"
JOHN, JACK = b"John Doe", b"JACK"
SAM, SAMMY = b"Sam Spade", b"SAMMY"
MESSAGE = b"meet me at the docks"
STEAL_NOTICE = b"JACK stole a whore from you!"
VAULT_NOTICE = re.compile(rb"JACK stole +[\d,]+ +dollars from you!")

# Lines of a player record file.
ALIAS, REAL_NAME, GIRLS, CASH = 0, 4, range(6, 16), 17


# ---- visits --------------------------------------------------------------------------------

def write_drop(game, name):
    with open(DROP_SAMPLE, "rb") as f:
        lines = f.read().splitlines()
    lines[9] = name
    with open(os.path.join(game, "DOOR.SYS"), "wb") as f:
        f.write(b"\r\n".join(lines))
    with open(os.path.join(game, "corvant.cfg"), "wb") as f:
        f.write(os.path.join(game, "DOOR.SYS").encode() + b"\r\nBench BBS\r\nSys\r\nOp\r\n")


def traced(command, trace):
    """The command under strace, with the background processes it starts (the day's follow-up):
    a file of calls for each process, `trace`.PID, each call with the time it began."""
    if not trace:
        return command
    return ["strace", "-ff", "-ttt", "-qq", "-y", "-xx", "-s", "1000000", "-e", "trace=" + TRACED,
            "-o", trace] + command


def run(game, command, keys, trace=None):
    """The door with `keys` typed ahead on its input; returns (exit status, what it showed).
    A recorded visit leaves last month's files where they are: the background process that
    clears them (a process of its own, whose steps the fault walk covers) finds its lock
    taken, so the recording holds the reset's own steps alone."""
    with open(os.path.join(game, "oldplayers.lck"), "a") as held:
        if trace:
            fcntl.flock(held, fcntl.LOCK_EX)
        door = subprocess.run(traced(command, trace), cwd=game, input=keys, capture_output=True, timeout=30)
    return door.returncode, door.stdout


def visit(corvant, game, name, keys, trace=None):
    """One DOOR.SYS visit of caller `name` over pipes."""
    write_drop(game, name)
    return run(game, [corvant, os.path.join(game, "corvant.cfg")], keys, trace)


class Caller:
    """A visit played against the door's output, for screens whose answer depends on it."""

    def __init__(self, corvant, game, name, trace=None):
        write_drop(game, name)
        command = traced([corvant, os.path.join(game, "corvant.cfg")], trace)
        self.door = subprocess.Popen(command, cwd=game, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.seen, self.mark = b"", 0

    def send(self, keys):
        self.mark = len(self.seen)
        self.door.stdin.write(keys)
        self.door.stdin.flush()

    def expect(self, *pieces, timeout=10):
        """The first of `pieces` shown since the last keys sent."""
        deadline = time.monotonic() + timeout
        while True:
            since = self.seen[self.mark:]
            found = sorted((since.find(p), p) for p in pieces if p in since)
            if found:
                return found[0][1]
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.door.stdout], [], [], max(0, left))
            chunk = os.read(self.door.stdout.fileno(), 65536) if ready else b""
            if not chunk:
                self.door.kill()
                raise RuntimeError("the door never showed %r; it showed: %r" % (pieces, since[-400:]))
            self.seen += chunk

    def close(self):
        self.door.communicate(timeout=30)
        if self.door.returncode != 0:
            raise RuntimeError("the recorded visit ended with %d" % self.door.returncode)


# ---- reading the game ----------------------------------------------------------------------

def settle(game):
    """Wait for the background processes a visit may have started: the one that follows the
    day's work, which starts the clearing of last month's files before it ends, then the
    clearing. Each holds its lock until it is done, so taking the lock waits for it."""
    for name in ("followup.lck", "oldplayers.lck"):
        lock = os.path.join(game, name)
        if os.path.exists(lock):
            with open(lock) as held:
                fcntl.flock(held, fcntl.LOCK_EX)


def snapshot(game):
    """The directory's files as {relative path: bytes}, once the visits' background work is done."""
    settle(game)
    files = {}
    for top, _, names in os.walk(game):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, game)] = f.read()
    return files


def lines_of(files, name):
    text = next((v for p, v in files.items() if p.lower() == name), b"")
    return [line for line in text.split(b"\r\n") if line]


def houses(files):
    """Every house as {alias: record lines}, or the fault that makes the game disagree with
    itself: a name twice, a journal not finished, a record no index lists (an orphan), an
    index entry without its record."""
    players = lines_of(files, "players.rec")[1:]
    aliases = [a.upper() for a in lines_of(files, "palias.rec")[1:]]
    directory = lines_of(files, "message.fil")
    if len(set(players)) != len(players) or len(set(aliases)) != len(aliases):
        return "an index names a player twice", {}
    if "changes.jnl" in files:
        return "a change was left half made in its journal", {}
    found = {}
    for path, data in files.items():
        m = re.fullmatch(r"(\d+)\.REC", path)
        if not m:
            continue
        record = data.split(b"\r\n")
        if len(record) <= CASH:
            return "%s is cut short" % path, {}
        entry = b'"%s",%s' % (record[REAL_NAME], m.group(1).encode())
        if record[ALIAS] not in aliases or entry not in players:
            return "%s is an orphan record" % path, {}
        found[record[ALIAS]] = record
    if set(aliases) != set(found) or len(players) != len(found):
        return "an index lists a house without its record", {}
    listed = {line.rsplit(b",", 1)[0].strip(b'"') for line in directory}
    if listed != set(found):
        return "message.fil is out of step with the houses", {}
    return None, found


def girls(record):
    """The girls of a house, each without what she earned (a stolen girl starts again at 0)."""
    return sorted(record[n].rsplit(b",", 1)[0] for n in GIRLS if not record[n].startswith(b'"EMPTY"'))


def changed(record, before):
    return girls(record) != girls(before) or record[CASH] != before[CASH]


def messages(game, record_number):
    path = os.path.join(game, "%d.MSG" % record_number)
    return open(path, "rb").read() if os.path.exists(path) else b""


def plays(corvant, game, name):
    """A visit of `name`: the fault if it fails or is turned away, else whether he was in his
    own house."""
    status, seen = visit(corvant, game, name, b"\rQN")
    if status != 0 or NOT_READY in seen:
        return "%s's visit failed (exit %d)" % (name.decode(), status), False
    with open(os.path.join(game, "corvant.log"), "rb") as f:
        last = f.read().split(b"=" * 63)[-1]
    return None, b"Opened Player Record" in last


def set_line(game, name, number, text):
    path = os.path.join(game, name)
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[number - 1] = text
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines))


# ---- the scenarios -------------------------------------------------------------------------

def two_players(corvant, game):
    """ROSIE with a girl and $2,000, JACK with two thugs; enough visits a day and vault tries
    for the recorded visits and the checks."""
    set_line(game, "sysop.cfg", 4, b"9")    # visits a day
    set_line(game, "sysop.cfg", 11, b"14")  # vault tries: enough to halve 0 to 9998 down to one
    visit(corvant, game, ROSE, b"\rY" + ROSIE + b"\rRoses, thorns and all\r\rFLKMQN")
    visit(corvant, game, JOHN, b"\rY" + JACK + b"\rNobody crosses Jack\r\rGBBMQN")


def both_at_home(corvant, game):
    for name in (JOHN, ROSE):
        fault, at_home = plays(corvant, game, name)
        if fault or not at_home:
            return fault or "%s's house was lost" % name.decode()
    return None


class Creation:
    """A new player's creation and quit, then a message sent to him."""
    name = "creation"

    def prepare(self, corvant, game):
        set_line(game, "sysop.cfg", 4, b"9")
        visit(corvant, game, JOHN, b"\rY" + JACK + b"\rHello\r\rQN")

    def record(self, corvant, game, traces):
        visit(corvant, game, ROSE, b"\rY" + ROSIE + b"\rA phrase\r\rQN", traces(0))
        visit(corvant, game, JOHN, b"\rME" + ROSIE + b"\r" + MESSAGE + b"\rMQN", traces(1))
        return {"created": (0, None), "sent": (1, None)}

    def check(self, corvant, game, initial, done):
        fault, at_home = plays(corvant, game, JOHN)
        if fault or not at_home:
            return fault or "the old player's house was lost"
        fault, rose_at_home = plays(corvant, game, ROSE)
        if fault:
            return fault
        fault, found = houses(snapshot(game))
        if fault:
            return fault
        if rose_at_home != (ROSIE in found):
            return "the new player's house is there in part"
        if "created" in done and ROSIE not in found:
            return "the new player, made before the cut, was lost"
        sent = messages(game, 2).count(MESSAGE)
        if sent > 1 or ("sent" in done and sent != 1):
            return "the message is there %d times" % sent
        return None


class Covert:
    """JACK steals ROSIE's girl, then cracks her vault by the door's hints."""
    name = "covert"

    def prepare(self, corvant, game):
        two_players(corvant, game)

    def record(self, corvant, game, traces):
        caller = Caller(corvant, game, JOHN, traces(0))
        caller.send(b"\r")
        caller.expect(b"v1.1")
        caller.send(b"c2" + ROSIE + b"\r1\r")
        caller.expect(b"steal a whore!!")
        caller.send(b"\r")
        caller.expect(b"Actions left:")
        caller.send(b"1" + ROSIE + b"\r")
        low, high = 0, 9998
        while True:
            guess = (low + high) // 2
            caller.send(b"%04d" % guess)
            hint = caller.expect(b"Too Low!", b"Too High!", b"You managed to steal $")
            if hint == b"Too Low!":
                low = guess + 1
            elif hint == b"Too High!":
                high = guess - 1
            else:
                break
        caller.send(b"\r")
        caller.expect(b"Actions left:")
        caller.send(b"mQN")
        caller.close()
        return {"stolen": (0, b"steal a whore!!"), "cracked": (0, b"You managed to steal $")}

    def check(self, corvant, game, initial, done):
        fault = both_at_home(corvant, game)
        if fault:
            return fault
        fault, found = houses(snapshot(game))
        if fault:
            return fault
        _, before = houses(initial)
        rose, jack = found[ROSIE], found[JACK]
        if girls(rose) + girls(jack) != sorted(girls(before[ROSIE]) + girls(before[JACK])):
            return "a girl was lost or made from nothing"
        cash = int(rose[CASH]) + int(jack[CASH])
        if cash != int(before[ROSIE][CASH]) + int(before[JACK][CASH]):
            return "the cash of the two houses is $%d" % cash
        notices = messages(game, 1)
        stolen = girls(rose) != girls(before[ROSIE])
        cracked = rose[CASH] != before[ROSIE][CASH]
        for what, moved, count in (("girl", stolen, notices.count(STEAL_NOTICE)),
                                   ("cash", cracked, len(VAULT_NOTICE.findall(notices)))):
            if count != int(moved):
                return "the %s %s with %d notices" % (what, "moved" if moved else "stayed", count)
        if ("stolen" in done and not stolen) or ("cracked" in done and not cracked):
            return "an action the caller saw done was lost"
        return None


def wiped_whole(corvant, game, initial, done):
    """After a reset: every house of before gone or every house whole, gone once the reset was
    seen done, and a new house can be opened."""
    for name in (JOHN, ROSE):
        fault, _ = plays(corvant, game, name)
        if fault:
            return fault
    fault, found = houses(snapshot(game))
    if fault:
        return fault
    _, before = houses(initial)
    if found and (set(found) != set(before) or any(changed(found[a], before[a]) for a in found)):
        return "the reset was made in part"
    if found and "reset" in done:
        return "the reset, seen done before the cut, was undone"
    status, seen = visit(corvant, game, SAM, b"\rY" + SAMMY + b"\rNew here\r\rQN")
    fault, after = houses(snapshot(game))
    if status != 0 or NOT_READY in seen or fault or SAMMY not in after:
        return fault or "a new player could not open a house"
    return None


class DailyMaintenance:
    """The first visit of a new day: the day's maintenance (a new month's reset too when
    `new_month`)."""

    def __init__(self, new_month):
        self.new_month = new_month
        self.name = "month reset" if new_month else "maintenance"

    def prepare(self, corvant, game):
        two_players(corvant, game)
        month = time.localtime().tm_mon
        stored = (month + 10) % 12 + 1 if self.new_month else month
        with open(os.path.join(game, "maint.dat"), "wb") as f:
            f.write(b'"01-01-2000"\r\n%d\r\n' % stored)

    def record(self, corvant, game, traces):
        visit(corvant, game, JOHN, b"\rQN", traces(0))
        return {"reset": (0, None)}

    def check(self, corvant, game, initial, done):
        if self.new_month:
            return wiped_whole(corvant, game, initial, done)
        fault = both_at_home(corvant, game)
        if fault:
            return fault
        fault, found = houses(snapshot(game))
        if fault:
            return fault
        _, before = houses(initial)
        if any(changed(found[a], before[a]) for a in before):
            return "the maintenance changed a house"
        return None


class UtilityReset:
    """The sysop's reset from the utility's menu."""
    name = "utility reset"

    def prepare(self, corvant, game):
        two_players(corvant, game)

    def record(self, corvant, game, traces):
        run(game, [corvant, "UTILITY"], b"1\r\r6\r", traces(0))
        return {"reset": (0, b"PRESS [ENTER] TO CONTINUE")}

    def check(self, corvant, game, initial, done):
        return wiped_whole(corvant, game, initial, done)


SCENARIOS = [Creation(), Covert(), DailyMaintenance(False), DailyMaintenance(True), UtilityReset()]
