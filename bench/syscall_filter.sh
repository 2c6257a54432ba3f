#!/usr/bin/env bash
# Whether the door server's visits keep inside the shipped service's system-call filter
# (SystemCallFilter=@system-service, less @privileged and @resources), where systemd cannot
# run them under it: a few door-server visits (bench/door_server.sh) under strace, then every
# system call they made is looked up in systemd's own lists. Needs strace and systemd-analyze.
# Usage: bench/syscall_filter.sh [path/to/corvant] [visits]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
visits="${2:-4}"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }
command -v strace >/dev/null && command -v systemd-analyze >/dev/null ||
  { echo "needs strace and systemd-analyze" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Each visit's corvant under strace, as the socket unit would start it.
cat >"$scratch/corvant" <<EOF
#!/bin/sh
exec strace -f -qq -o "$scratch/trace.\$\$" "$corvant" "\$@"
EOF
chmod +x "$scratch/corvant"
"$root/bench/door_server.sh" "$scratch/corvant" "$visits"

systemd-analyze syscall-filter >"$scratch/groups"
python3 - "$scratch" <<'PY'
import re, sys
from pathlib import Path

scratch = Path(sys.argv[1])
groups, current = {}, None
for line in (scratch / "groups").read_text().splitlines():
    word = line.strip()
    if not word or word.startswith("#"):
        continue
    if not line.startswith(" "):
        current = groups.setdefault(word, set())
    elif current is not None:
        current.add(word)


def expand(name, seen=()):
    if not name.startswith("@"):
        return {name}
    return set().union(*(expand(m, seen + (name,)) for m in groups.get(name, ()) if m not in seen))


allowed = expand("@system-service") - expand("@privileged") - expand("@resources")
used = set()
for trace in scratch.glob("trace.*"):
    for line in trace.read_text().splitlines():
        call = re.match(r"(?:\d+\s+)?([a-z_0-9]+)\(", line)
        if call:
            used.add(call.group(1))
outside = sorted(used - allowed)
print(f"{len(used)} distinct system calls in the visits: " + ", ".join(sorted(used)))
if outside:
    print("outside the service's filter: " + ", ".join(outside))
    sys.exit(1)
print("all inside the service's filter")
PY
