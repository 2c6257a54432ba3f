#!/usr/bin/env bash
# Build everything and run every test (unit and end-to-end), then build the tree with Clang
# too: a compiler warning from either fails the run. The options are set on every run, so a
# build/ configured otherwise before (the guide's Release build without tests, a sanitizer
# build) is brought back to the full suite. Words given are passed on to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TESTS=ON -DCORVANTA_SANITIZE=OFF \
  -DCORVANTA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANTA_TESTS=ON -DCORVANTA_SANITIZE=OFF -DCORVANTA_WERROR=ON >/dev/null
cmake --build build-clang -j"$(nproc)" >/dev/null
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
