#!/usr/bin/env bash
# The long crash-safety sweep: every file-changing step of creating a player, a quit, every
# covert action (steal, vault, fight, pillage, destroy, spy), the daily maintenance, the
# month reset, the background clearing of the ended month's files and the utility's reset,
# each with every kind of fault (a kill before and after the step, a full disk and a failing
# disk, once and from then on), followed by the next visit and a look at the game files; then
# the journal's own walk. CI walks a sample of the steps; this walks them all, as often as
# asked, and prints the totals.
# Usage: bench/fault-sweep.sh [build dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
rounds="${2:-1}"
for tests in "$build/tests/visit_tests" "$build/tests/door_tests"; do
  [ -x "$tests" ] || { echo "no $tests (build first)" >&2; exit 2; }
done
for ((round = 1; round <= rounds; round++)); do
  # The game's own messages of the injected failures go to stderr; the totals to stdout.
  if ! out="$(CORVANT_FAULT_SWEEP=1 "$build/tests/visit_tests" --gtest_filter='FaultWalk*' 2>/dev/null)"; then
    grep -E 'Failure|FAILED|trace|at step' <<<"$out" | head -40
    exit 1
  fi
  grep '^fault walk:' <<<"$out"
  "$build/tests/door_tests" --gtest_filter='FileJournalTest.*' --gtest_brief=1 >/dev/null
done
echo "fault sweep: $rounds round(s) passed"
