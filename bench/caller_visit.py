#!/usr/bin/env python3
"""One scripted DOOR.SYS visit over pipes: a new player logs on, looks at the status screen,
the girls list and the top ten, and quits. Each step types its keys once the door has gone
quiet, so the steps are the screens a caller sees.

  caller_visit.py CORVANT GAME --record FILE   the caller's byte stream, to compare builds
  caller_visit.py CORVANT GAME --writes        write() calls to the caller for each screen
                                               (needs strace)
GAME is a fresh game directory (scripts/make-game-dir.sh); the visit runs at a fixed clock
(faketime) so that two builds send the same bytes."""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# (screen, keys typed to reach it)
STEPS = [
    ("title screen", b""),
    ("new player screen", b"\r"),
    ("alias screen", b"Y"),
    ("phrase screen", b"BENCH CALLER\r"),
    ("phrase pause", b"Fast and quiet\r"),
    ("status screen", b"\r"),
    ("girls list", b"W"),
    ("status screen again", b"M"),
    ("top ten", b"T"),
    ("status screen after top ten", b"\r"),
    ("quit question", b"Q"),
    ("goodbye", b"N"),
]
QUIET = 0.4  # a door that has sent nothing for this long waits for a key


def drain(out, until_quiet, sink):
    """Collect output until the door, once it has answered, has been quiet for `until_quiet`
    seconds; False when it ended."""
    answered = False
    while True:
        ready = select.select([out], [], [], until_quiet if answered else 10)[0]
        if not ready:
            return True
        answered = True
        chunk = os.read(out, 65536)
        if not chunk:
            return False
        sink.extend(chunk)


def run(corvant, game, trace_file):
    dropfile = os.path.join(game, "DOOR.SYS")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures",
                          "dropfiles", "synchronet_native-DOOR.SYS")
    shutil.copy(source, dropfile)
    with open(os.path.join(game, "corvant.cfg"), "w", newline="") as f:
        f.write(f"{dropfile}\r\nCorvanta Bench BBS\r\nSys\r\nOp\r\n")
    command = [corvant, os.path.join(game, "corvant.cfg")]
    if trace_file:
        command = ["strace", "-f", "-qq", "-e", "trace=read,write", "-e", "signal=none",
                   "-o", trace_file] + command
    env = dict(os.environ, FAKETIME_DONT_FAKE_MONOTONIC="1")
    faketime = shutil.which("faketime")
    if faketime:
        command = [faketime, "-f", "@2026-12-24 10:00:00"] + command
    door = subprocess.Popen(command, cwd=game, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env)
    received = bytearray()
    for _, keys in STEPS:
        if keys:
            door.stdin.write(keys)
            door.stdin.flush()
        if not drain(door.stdout.fileno(), QUIET, received):
            break
    door.stdin.close()
    drain(door.stdout.fileno(), QUIET, received)
    door.wait(timeout=10)
    return bytes(received)


def writes_per_step(trace_file):
    """write() calls to standard output between the reads of the caller's keys."""
    counts = [0]
    key_read = re.compile(r"^\d+\s+read\(0, .*\)\s+= [1-9]")
    caller_write = re.compile(r"^\d+\s+write\(1, ")
    with open(trace_file) as f:
        for line in f:
            if key_read.match(line):
                counts.append(0)
            elif caller_write.match(line):
                counts[-1] += 1
    return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corvant")
    parser.add_argument("game")
    parser.add_argument("--record")
    parser.add_argument("--writes", action="store_true")
    args = parser.parse_args()
    trace_file = None
    if args.writes:
        if not shutil.which("strace"):
            sys.exit("--writes needs strace (Debian package strace)")
        trace_file = tempfile.mkstemp(prefix="corvanta-trace-")[1]
    stream = run(os.path.abspath(args.corvant), args.game, trace_file)
    if args.record:
        with open(args.record, "wb") as f:
            f.write(stream)
        print(f"{len(stream)} bytes to the caller recorded in {args.record}")
    if trace_file:
        counts = writes_per_step(trace_file)
        os.unlink(trace_file)
        for (name, _), count in zip(STEPS, counts):
            print(f"{name:30} {count:4d} writes")


if __name__ == "__main__":
    main()
