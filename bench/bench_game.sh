# Sourced by the benchmarks that play a game made by make_bench_game, once $corvant is set:
# finds the maker beside corvant, stops unless both are built, and makes $work, gone on exit.
maker="$(dirname "$corvant")/bench/make_bench_game"
[ -x "$corvant" ] || { echo "no corvant at $corvant (build it first)" >&2; exit 2; }
[ -x "$maker" ] || { echo "no $maker (build it first)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
