#!/usr/bin/env bash
# Power cuts replayed (bench/crash_replay.py): a new player's creation and a message to him,
# a covert steal and vault crack, the daily maintenance, a new month's reset and the
# utility's reset are recorded with strace, every game directory a power cut could leave is
# built from each recording and played on by the real corvant. Run once as recorded (0 bad
# states expected) and once with the recordings' flushes ignored, to show the check finds
# the damage that unflushed writes leave. Needs strace.
# Usage: bench/crash_replay.sh [path/to/corvant]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corvant="$(realpath "${1:-$root/build/corvant}")"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/crash_replay.py" "$corvant" "$work/as-recorded"
python3 "$root/bench/crash_replay.py" "$corvant" "$work/no-flushes" --ignore-flushes
