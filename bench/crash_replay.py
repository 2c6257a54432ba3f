"""Power cuts replayed: record the file changes of real visits with strace, build every game
directory a power cut could leave behind, and play the real corvant on each.

The model is the one the ALICE and CrashMonkey studies use for a journalling file system:
directory changes (create, rename, delete) reach the disk in the order they were made, and
all of them up to the last directory flush are there; of the later ones the disk may hold
all, all but the last, or none. A file's data reaches the disk when the file is flushed; an
unflushed write may be there, be missing (the file shorter), or leave NUL bytes where it
was (the size recorded, the blocks not), each write alone or all of them together.

Each state is then checked by visits of the real corvant: the player made before the
recording still logs on to his house, whole; the player the recording creates is there with
all his files or not at all, and there whenever his visit had ended before the cut; the
message sent to him is there at most once, and once whenever its visit had ended; no index
names a player twice; no visit is turned away as "not ready".

usage: crash_replay.py CORVANT WORKDIR [--ignore-flushes]
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DROP_SAMPLE = os.path.join(ROOT, "tests", "fixtures", "dropfiles", "synchronet_native-DOOR.SYS")
TRACED = "openat,write,pwrite64,ftruncate,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat"
# Files whose loss the game accepts by design: the visit log and the error log are records of
# milestones, and lock side files hold nothing.
UNCHECKED = re.compile(r"(^|/)(corvant\.log|QUORVEX\.ERR|[^/]*\.lck)$", re.IGNORECASE)

OLD_CALLER, OLD_ALIAS = b"John Doe", b"JACK"
NEW_CALLER, NEW_ALIAS = b"Velvet Rose", b"ROSIE"
MESSAGE = b"meet me at the docks"


def write_drop(game, name):
    with open(DROP_SAMPLE, "rb") as f:
        lines = f.read().splitlines()
    lines[9] = name
    with open(os.path.join(game, "DOOR.SYS"), "wb") as f:
        f.write(b"\r\n".join(lines))
    with open(os.path.join(game, "corvant.cfg"), "wb") as f:
        f.write(os.path.join(game, "DOOR.SYS").encode() + b"\r\nBench BBS\r\nSys\r\nOp\r\n")


def visit(corvant, game, name, keys, trace=None):
    """One DOOR.SYS visit over pipes; returns (exit status, what the caller saw)."""
    write_drop(game, name)
    with open(os.path.join(game, "today.dat"), "wb") as f:
        f.write(b"JANE DOE\r\n")
    command = [corvant, os.path.join(game, "corvant.cfg")]
    if trace:
        command = ["strace", "-qq", "-y", "-xx", "-s", "1000000", "-e", "trace=" + TRACED, "-o", trace] + command
    door = subprocess.run(command, cwd=game, input=keys, capture_output=True, timeout=30)
    return door.returncode, door.stdout


def snapshot(game):
    """The directory's files as {relative path: bytes}."""
    files = {}
    for top, _, names in os.walk(game):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, game)] = f.read()
    return files


# ---- the recording -------------------------------------------------------------------------

CALL = re.compile(rb"^(\w+)\((.*)\) = (-?\d+)(<[^>]*>)?")
ARG = re.compile(rb'\s*(?:"((?:\\x[0-9a-f]{2})*)"|(\d+)<((?:\\x[0-9a-f]{2})*)>|([^,]+))')


def unhex(text):
    return bytes.fromhex(text.replace(b"\\x", b"").decode())


def args_of(text):
    out = []
    for m in ARG.finditer(text):
        if m.group(1) is not None:
            out.append(("str", unhex(m.group(1))))
        elif m.group(3) is not None:
            out.append(("fd", int(m.group(2)), unhex(m.group(3))))
        else:
            out.append(("raw", m.group(4).strip()))
    return out


def operations(trace, game):
    """The trace as ops on paths relative to the game directory:
    ("create", path), ("trunc", path, size), ("write", path, offset, bytes),
    ("sync", path), ("dirsync",), ("rename", old, new), ("unlink", path).
    Writes name the path the file had when written; renames move it."""
    ops, fds = [], {}
    prefix = os.path.realpath(game).encode() + b"/"

    def inside(path):
        path = path if path.startswith(b"/") else prefix + path
        if not path.startswith(prefix):
            return None
        rel = path[len(prefix):].decode()
        return None if UNCHECKED.search(rel) else rel

    with open(trace, "rb") as f:
        for line in f:
            m = CALL.match(line)
            if not m or int(m.group(3)) < 0:
                continue
            name, args = m.group(1).decode(), args_of(m.group(2))
            if name == "openat":
                flags = args[2][1]
                path = inside(args[1][1])
                fd = int(m.group(3))
                if path is None or b"O_DIRECTORY" in flags or b"O_RDONLY" in flags:
                    fds.pop(fd, None)
                    continue
                fds[fd] = {"path": path, "append": b"O_APPEND" in flags, "pos": 0}
                if b"O_CREAT" in flags:
                    ops.append(("create", path))
                if b"O_TRUNC" in flags:
                    ops.append(("trunc", path, 0))
            elif name in ("write", "pwrite64", "ftruncate", "fsync", "fdatasync"):
                fd_arg = args[0]
                if fd_arg[0] != "fd":
                    continue
                target = fd_arg[2]
                if target == prefix[:-1] or target + b"/" == prefix:
                    if name in ("fsync", "fdatasync"):
                        ops.append(("dirsync",))
                    continue
                state = fds.get(fd_arg[1])
                if state is None or inside(target) is None:
                    continue
                path = state["path"]
                if name == "write":
                    data = args[1][1]
                    ops.append(("write", path, None if state["append"] else state["pos"], data))
                    state["pos"] += len(data)
                elif name == "pwrite64":
                    ops.append(("write", path, int(args[3][1]), args[1][1]))
                elif name == "ftruncate":
                    ops.append(("trunc", path, int(args[1][1])))
                else:
                    ops.append(("sync", path))
            elif name in ("rename", "renameat", "renameat2"):
                names = [a[1] for a in args if a[0] == "str"]
                old, new = inside(names[0]), inside(names[1])
                if old and new:
                    ops.append(("rename", old, new))
                    for state in fds.values():
                        if state["path"] == old:
                            state["path"] = new
            elif name in ("unlink", "unlinkat"):
                path = inside([a[1] for a in args if a[0] == "str"][0])
                if path:
                    ops.append(("unlink", path))
    return ops


# ---- the states a power cut can leave ------------------------------------------------------

def with_inodes(ops, initial):
    """Ops on inode numbers: names map to inodes, which renames move."""
    names = {path: i for i, path in enumerate(initial)}
    initial_names = {i: path for path, i in names.items()}
    content = {i: bytearray(initial[path]) for path, i in names.items()}
    out = []
    for op in ops:
        kind = op[0]
        if kind == "create":
            if op[1] not in names:
                names[op[1]] = len(content)
                content[len(content)] = bytearray()
                out.append(("link", op[1], names[op[1]]))
        elif kind == "rename":
            if op[1] in names:
                out.append(("move", op[1], op[2]))
                names[op[2]] = names.pop(op[1])
        elif kind == "unlink":
            if op[1] in names:
                out.append(("drop", op[1]))
                names.pop(op[1])
        elif kind in ("write", "trunc", "sync"):
            inode = names.get(op[1])
            if inode is None:
                continue
            if kind == "write":
                out.append(("data", inode, op[2], op[3]))
            elif kind == "trunc":
                out.append(("size", inode, op[2]))
            else:
                out.append(("sync", inode))
        else:
            out.append(op)
    return out, {i: bytes(c) for i, c in content.items()}, initial_names


def materialise(prefix, initial_content, initial_names, meta_count, dropped, nul):
    """The directory after the first ops of `prefix`: the first `meta_count` directory changes,
    every data op except those in `dropped` (missing) and `nul` (zeros in their place)."""
    content = {i: bytearray(c) for i, c in initial_content.items()}
    names = {p: i for i, p in initial_names.items()}
    meta_seen = 0
    for n, op in enumerate(prefix):
        kind = op[0]
        if kind in ("link", "move", "drop"):
            meta_seen += 1
            if meta_seen > meta_count:
                continue
            if kind == "link":
                content.setdefault(op[2], bytearray())
                names[op[1]] = op[2]
            elif kind == "move":
                if op[1] in names:
                    names[op[2]] = names.pop(op[1])
            else:
                names.pop(op[1], None)
        elif kind == "data":
            if n in dropped:
                continue
            body = content.setdefault(op[1], bytearray())
            offset = len(body) if op[2] is None else op[2]
            data = bytes(len(op[3])) if n in nul else op[3]
            if len(body) < offset:
                body.extend(bytes(offset - len(body)))
            body[offset:offset + len(data)] = data
        elif kind == "size":
            if n in dropped:
                continue
            body = content.setdefault(op[1], bytearray())
            del body[op[2]:]
            body.extend(bytes(max(0, op[2] - len(body))))
    return {p: bytes(content.get(i, b"")) for p, i in names.items()}


def crash_states(ops, initial_content, initial_names, ignore_flushes):
    """Every distinct directory a power cut after any op could leave: (crash point, files)."""
    seen = {}
    for k in range(len(ops) + 1):
        prefix = ops[:k]
        meta = [n for n, op in enumerate(prefix) if op[0] in ("link", "move", "drop")]
        pinned_meta = 0
        if not ignore_flushes:
            last_dirsync = max((n for n, op in enumerate(prefix) if op[0] == "dirsync"), default=-1)
            pinned_meta = sum(1 for m in meta if m < last_dirsync)
        # A data op is on the disk once its file was flushed after it.
        unsynced, flushed = [], set()
        for n in range(len(prefix) - 1, -1, -1):
            op = prefix[n]
            if op[0] == "sync" and not ignore_flushes:
                flushed.add(op[1])
            elif op[0] in ("data", "size") and op[1] not in flushed:
                unsynced.append(n)
        writes = [n for n in unsynced if prefix[n][0] == "data"]
        choices = [(set(), set()), (set(unsynced), set()), (set(), set(writes))]
        choices += [({n}, set()) for n in unsynced] + [(set(), {n}) for n in writes]
        for meta_count in sorted({pinned_meta, max(pinned_meta, len(meta) - 1), len(meta)}):
            for dropped, nul in choices:
                files = materialise(prefix, initial_content, initial_names, meta_count, dropped, nul)
                key = hashlib.sha1(repr(sorted(files.items())).encode()).hexdigest()
                seen.setdefault(key, (k, files))
    return list(seen.values())


# ---- the checks ----------------------------------------------------------------------------

def value_lines(files, name):
    text = next((v for p, v in files.items() if p.lower() == name), b"")
    return [line for line in text.split(b"\r\n") if line]


def check_state(corvant, work, files, initial, creation_done, message_done):
    """What is wrong with the game a power cut left, or None."""
    game = os.path.join(work, "state")
    shutil.rmtree(game, ignore_errors=True)
    os.makedirs(game)
    for path, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(game, path)), exist_ok=True)
        with open(os.path.join(game, path), "wb") as f:
            f.write(data)
    for path in initial:
        if UNCHECKED.search(path) and not os.path.exists(os.path.join(game, path)):
            with open(os.path.join(game, path), "wb") as f:
                f.write(initial[path])
    status, seen = visit(corvant, game, OLD_CALLER, b"\rQN")
    if status != 0 or b"not ready" in seen:
        return "the old player's visit failed (exit %d)" % status
    if b"Opened Player Record" not in open(os.path.join(game, "corvant.log"), "rb").read().split(b"=" * 63)[-1]:
        return "the old player's house was lost"
    status, seen = visit(corvant, game, NEW_CALLER, b"\rQN")
    if status != 0 or b"not ready" in seen:
        return "the new player's visit failed (exit %d)" % status
    after = snapshot(game)
    players = value_lines(after, "players.rec")
    aliases = [line.upper() for line in value_lines(after, "palias.rec")]
    directory = value_lines(after, "message.fil")
    if len(set(players)) != len(players) or len(set(aliases)) != len(aliases):
        return "an index names a player twice"
    rose_listed = any(line.startswith(b'"VELVET ROSE"') for line in players)
    rose_record = after.get("2.REC", b"").startswith(NEW_ALIAS + b"\r\n")
    rose_parts = (rose_listed, rose_record, NEW_ALIAS in aliases, any(NEW_ALIAS in line for line in directory))
    if any(rose_parts) and not all(rose_parts):
        return "the new player is there in part: %s" % (rose_parts,)
    if creation_done and not all(rose_parts):
        return "the new player, made before the cut, was lost"
    sent = after.get("2.MSG", b"").count(MESSAGE)
    if sent > 1 or (message_done and sent != 1):
        return "the message is there %d times" % sent
    return None


def main():
    corvant, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    ignore_flushes = "--ignore-flushes" in sys.argv
    game = os.path.join(work, "game")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([os.path.join(ROOT, "scripts", "make-game-dir.sh"), game], check=True,
                   env=dict(os.environ, CORVANT=corvant), stdout=subprocess.DEVNULL)
    visit(corvant, game, OLD_CALLER, b"\rY" + OLD_ALIAS + b"\rHello\r\rQN")
    initial = snapshot(game)
    # Recorded: the new player's creation and quit, then the old player's message to him.
    traces = [os.path.join(work, "create.trace"), os.path.join(work, "message.trace")]
    visit(corvant, game, NEW_CALLER, b"\rY" + NEW_ALIAS + b"\rA phrase\r\rQN", traces[0])
    visit(corvant, game, OLD_CALLER, b"\rME" + NEW_ALIAS + b"\r" + MESSAGE + b"\rMQN", traces[1])
    # today.dat is put back by every visit of the check; the drop file is the BBS's.
    recorded = [operations(t, game) for t in traces]
    ops, content, names = with_inodes(recorded[0] + recorded[1], initial)
    ends = [len(with_inodes(recorded[0], initial)[0]), len(ops)]
    states = crash_states(ops, content, names, ignore_flushes)
    bad, kinds = 0, {}
    for k, files in states:
        fault = check_state(corvant, work, files, initial, k >= ends[0], k >= ends[1])
        if fault:
            bad += 1
            kinds.setdefault(fault, k)
    for fault, k in sorted(kinds.items(), key=lambda item: item[1]):
        print(f"  first cut after op {k} of {len(ops)}: {fault}")
    flushes = sum(1 for op in ops if op[0] in ("sync", "dirsync"))
    mode = "flushes ignored" if ignore_flushes else "as recorded"
    print(f"{mode}: {len(ops)} ops ({flushes} flushes), {len(states)} crash states, {bad} bad")
    return 1 if bad and not ignore_flushes else 0


if __name__ == "__main__":
    sys.exit(main())
