#!/usr/bin/env bash
# The month reset racing three visits of the old month that go on playing (nights worked,
# spies sent), as many rounds as asked (300 unless told): no record or message file of the
# old month may outlive the reset and the clearing it starts (run at once here), and the new
# month's first player must play.
# Usage: bench/reset-race.sh [build dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
tests="$build/tests/visit_tests"
[ -x "$tests" ] || { echo "no $tests (build first)" >&2; exit 2; }
CORVANT_RESET_RACE_ROUNDS="${2:-300}" "$tests" \
  --gtest_filter='FaultWalk.AMonthResetRacingThreeVisitsLeavesNoOrphans' --gtest_brief=1 2>/dev/null
