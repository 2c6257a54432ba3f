#!/usr/bin/env bash
# The long crash-safety sweep: every file-changing step of creating a player, a quit, a
# covert steal and the month reset, each failing (a full disk) and each ending the process
# (a kill), followed by the next visit and a look at the game files. CI walks a sample of
# the steps; this walks them all, as often as asked.
# Usage: bench/fault-sweep.sh [build dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
rounds="${2:-1}"
tests="$build/tests/visit_tests"
[ -x "$tests" ] || { echo "no $tests (build first)" >&2; exit 2; }
for ((round = 1; round <= rounds; round++)); do
  CORVANT_FAULT_SWEEP=1 "$tests" --gtest_filter='FaultWalk.*' --gtest_brief=1
done
echo "fault sweep: $rounds round(s) passed"
