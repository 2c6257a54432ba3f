#!/usr/bin/env bash
# Build corvant and play a local visit in ./play (made fresh by the sysop utility when missing;
# pass --new to start a new game there). Each step says what it does; the build shows its
# progress on one line, and its whole output only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { printf 'play.sh: %s\n' "$*"; }
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
failed() {
  cat "$log" >&2
  say "$1 failed (its output is above)" >&2
  exit 1
}

say "checking the tools the build needs"
scripts/install-deps.sh
say "configuring the build in build/"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1 || failed "configuring"
say "building corvant (a minute or more the first time, seconds after that)"
if [ -t 1 ]; then
  # cmake's own "[ 42%] Building ..." lines, each over the one before.
  set +e
  cmake --build build -j"$(nproc)" --target corvant 2>&1 | tee "$log" |
    while IFS= read -r line; do printf '\r\033[K%.79s' "$line"; done
  built=${PIPESTATUS[0]}
  set -e
  printf '\r\033[K'
  [ "$built" = 0 ] || failed "the build"
else
  cmake --build build -j"$(nproc)" --target corvant >"$log" 2>&1 || failed "the build"
fi
if [ "${1:-}" = "--new" ]; then
  say "removing the old game in play/"
  rm -rf play
fi
if [ ! -d play ]; then
  say "making a new game in play/"
  CORVANT="$PWD/build/corvant" scripts/make-game-dir.sh play >"$log" 2>&1 || failed "making the game"
fi
say "starting a local visit (a terminal of 80 x 25 or more shows the whole game)"
rm -f "$log"
cd play
exec ../build/corvant LOCAL
