"""Power cuts replayed: record the file changes of real visits with strace, build every game
directory a power cut could leave behind, and play the real corvant on each.

The model is the one the ALICE and CrashMonkey studies use for a journalling file system:
directory changes (create, rename, hard link, delete) reach the disk in the order they were made, and
all of them up to the last directory flush are there; of the later ones the disk may hold
all, all but the last, or none. A file's data reaches the disk when the file is flushed; an
unflushed write may be there, be missing (the file shorter), or leave NUL bytes where it
was (the size recorded, the blocks not), each write alone or all of them together.

The scenarios (bench/crash_scenarios.py) are a new player's creation and a message to him,
a covert steal and vault crack, the daily maintenance, a new month's reset and the utility's
reset. Each state is checked by visits of the real corvant, which finish whatever the cut
left half done: nothing lost or made twice, no orphan record or alias taken twice, no visit
turned away as "not ready", and every change the caller was shown done before the cut there.

usage: crash_replay.py CORVANT WORKDIR [--ignore-flushes] [--scenario NAME]...
Exit status: 1 when a state is bad (with the flushes as recorded), 77 when strace cannot run.
"""

import argparse
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys

from crash_scenarios import ROOT, SCENARIOS, settle, snapshot

# Files whose loss the game accepts by design: the visit log and the error log are records of
# milestones, and lock side files hold nothing.
UNCHECKED = re.compile(r"(^|/)(corvant\.log|QUORVEX\.ERR|[^/]*\.lck)$", re.IGNORECASE)
# The BBS's files, written afresh before every visit.
BBS_FILES = {"DOOR.SYS", "corvant.cfg"}


# ---- the recording -------------------------------------------------------------------------

CALL = re.compile(rb"^(\d+\.\d+) (\w+)\((.*)\) += +(-?\d+)(<[^>]*>)?")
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
    ("sync", path), ("dirsync",), ("rename", old, new), ("hardlink", old, new), ("unlink", path),
    and ("said", bytes)
    for what the caller was shown. Writes name the path the file had when written; renames
    move it. The calls of every process the visit started are taken in the order they began,
    each process with its own descriptors."""
    ops, fds = [], {}
    prefix = os.path.realpath(game).encode() + b"/"
    # The game's own spelling too: a path the game was given (the sysop's bulletin copies)
    # names it through any symbolic link on the way, where strace shows descriptors resolved.
    spellings = {prefix, os.path.abspath(game).encode() + b"/"}

    def inside(path):
        path = path if path.startswith(b"/") else prefix + path
        start = next((len(p) for p in spellings if path.startswith(p)), None)
        if start is None:
            return None
        rel = path[start:].decode()
        return None if UNCHECKED.search(rel) else rel

    calls = []
    for part in glob.glob(glob.escape(trace) + ".*"):
        pid = int(part.rsplit(".", 1)[1])
        with open(part, "rb") as f:
            for seq, line in enumerate(f):
                m = CALL.match(line)
                if m and int(m.group(4)) >= 0:
                    calls.append((float(m.group(1)), pid, seq, m))
    for _, pid, _, m in sorted(calls, key=lambda c: c[:3]):
        name, args = m.group(2).decode(), args_of(m.group(3))
        if name == "openat":
            flags = args[2][1]
            path = inside(args[1][1])
            fd = (pid, int(m.group(4)))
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
            state = fds.get((pid, fd_arg[1]))
            if name == "write" and target.startswith(b"pipe:"):
                ops.append(("said", args[1][1]))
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
        elif name in ("link", "linkat"):
            names = [a[1] for a in args if a[0] == "str"]
            old, new = inside(names[0]), inside(names[1])
            if old and new:
                ops.append(("hardlink", old, new))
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
        elif kind == "hardlink":
            if op[1] in names:
                names[op[2]] = names[op[1]]
                out.append(("link", op[2], names[op[1]]))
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


def crash_states(ops, initial_content, initial_names, ignore_flushes, milestones):
    """Every distinct directory a power cut after any op could leave, with the milestones
    (name: index of its op) passed before the cut: [(passed, files)]."""
    seen = {}
    for k in range(len(ops) + 1):
        passed = frozenset(name for name, at in milestones.items() if at < k)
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
                key = (hashlib.sha1(repr(sorted(files.items())).encode()).hexdigest(), passed)
                seen.setdefault(key, (passed, files))
    return list(seen.values())


# ---- the replay ----------------------------------------------------------------------------

def milestone_ops(ops, marks):
    """Each milestone's op: the end of its recording, or the first write to the caller that
    shows its text there."""
    ends = [n for n, op in enumerate(ops) if op[0] == "end"]
    found = {}
    for name, (recording, text) in marks.items():
        first = ends[recording - 1] + 1 if recording else 0
        if text is None:
            found[name] = ends[recording]
        else:
            shown = (n for n in range(first, ends[recording]) if ops[n][0] == "said" and text in ops[n][1])
            found[name] = next(shown)
    return found


def check_recording(ops, content, names, game):
    """The recording replayed whole must give the game as the visits left it: a call the
    trace reader missed would otherwise leave states out unseen."""
    meta = sum(1 for op in ops if op[0] in ("link", "move", "drop"))
    replayed = materialise(ops, content, names, meta, set(), set())
    real = snapshot(game)
    differ = sorted(p for p in set(replayed) | set(real)
                    if not UNCHECKED.search(p) and p not in BBS_FILES
                    and replayed.get(p) != real.get(p))
    if differ:
        raise RuntimeError("the recording replayed differs from the game in " + ", ".join(differ))


def lay_out(game, files, initial):
    settle(game)
    shutil.rmtree(game, ignore_errors=True)
    os.makedirs(game)
    for path, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(game, path)), exist_ok=True)
        with open(os.path.join(game, path), "wb") as f:
            f.write(data)
    # The files left out of the recording stand as they were.
    for path in initial:
        if UNCHECKED.search(path) and not os.path.exists(os.path.join(game, path)):
            with open(os.path.join(game, path), "wb") as f:
                f.write(initial[path])


def replay(scenario, corvant, work, ignore_flushes):
    """Record the scenario and check every state; print and return the number of bad states."""
    game = os.path.join(work, "game")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([os.path.join(ROOT, "scripts", "make-game-dir.sh"), game], check=True,
                   env=dict(os.environ, CORVANT=corvant), stdout=subprocess.DEVNULL)
    scenario.prepare(corvant, game)
    initial = snapshot(game)
    traces = []

    def trace(n):
        traces.append(os.path.join(work, "%d.trace" % n))
        return traces[-1]

    marks = scenario.record(corvant, game, trace)
    recorded = []
    for n, path in enumerate(traces):
        recorded += operations(path, game) + [("end", n)]
    ops, content, names = with_inodes(recorded, initial)
    check_recording(ops, content, names, game)
    states = crash_states(ops, content, names, ignore_flushes, milestone_ops(ops, marks))
    bad, kinds = 0, {}
    for passed, files in states:
        state = os.path.join(work, "state")
        lay_out(state, files, initial)
        fault = scenario.check(corvant, state, initial, passed)
        if fault:
            bad += 1
            kinds[fault] = kinds.get(fault, 0) + 1
    changes = sum(1 for op in ops if op[0] not in ("said", "end"))
    flushes = sum(1 for op in ops if op[0] in ("sync", "dirsync"))
    mode = "flushes ignored" if ignore_flushes else "as recorded"
    print(f"{scenario.name} ({mode}): {changes} file operations ({flushes} flushes), "
          f"{len(states)} crash states, {bad} bad")
    for fault, count in sorted(kinds.items(), key=lambda item: -item[1]):
        print(f"  {count} x {fault}")
    return bad


def main():
    parser = argparse.ArgumentParser(description="Replay every state a power cut could leave.")
    parser.add_argument("corvant")
    parser.add_argument("work")
    parser.add_argument("--ignore-flushes", action="store_true")
    parser.add_argument("--scenario", action="append", choices=[s.name for s in SCENARIOS])
    args = parser.parse_args()
    corvant, work = os.path.abspath(args.corvant), os.path.abspath(args.work)
    # A container without the right to trace cannot record: skipped, as the test suite reads 77.
    if not shutil.which("strace") or subprocess.run(["strace", "-qq", "-o", os.devnull, "true"]).returncode:
        print("strace is missing or may not trace here: nothing recorded", file=sys.stderr)
        return 77
    chosen = [s for s in SCENARIOS if not args.scenario or s.name in args.scenario]
    bad = 0
    for n, scenario in enumerate(chosen):
        bad += replay(scenario, corvant, os.path.join(work, str(n)), args.ignore_flushes)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if bad and not args.ignore_flushes else 0


if __name__ == "__main__":
    sys.exit(main())
