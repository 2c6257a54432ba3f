#!/usr/bin/env bash
# Build the drop-file fuzzer with clang's libFuzzer and run it for N seconds (default 60),
# starting from the test fixtures. Findings land in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out/corpus" "$out/findings"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. -Itests tests/fuzz/dropfile_fuzz.cpp door/*.cpp door/*/*.cpp -o "$out/dropfile_fuzz"
cp -n tests/fixtures/dropfiles/*.* "$out/corpus/" 2>/dev/null || true
"$out/dropfile_fuzz" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/findings/" "$out/corpus"
