#!/usr/bin/env bash
# Build corvant and play a local visit in ./play (made fresh by the sysop utility when missing;
# pass --new to start a new game there).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target corvant >/dev/null
if [ "${1:-}" = "--new" ]; then rm -rf play; fi
if [ ! -d play ]; then CORVANT="$PWD/build/corvant" scripts/make-game-dir.sh play >/dev/null; fi
cd play
exec ../build/corvant LOCAL
