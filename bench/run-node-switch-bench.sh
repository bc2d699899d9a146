#!/usr/bin/env bash
# Node switch, several builds side by side: each round runs every program in turn (so that all
# see the same load), each run in a fresh process: the whole benchmark (the demo's walk, every
# kind of picture, a miss), then the demo's walk alone and the walk of a generated 10 000-node
# game alone, whose lines give each game's peak memory.
# Usage: bench/run-node-switch-bench.sh [--rounds N] [--clicks N] --program NAME=PATH...
#   (BUILD_DIR: the build whose talewright-tool writes the large game; default build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
nice_level=${TW_BENCH_NICE:-0}
rounds=1
clicks=400
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --clicks) clicks=$2; shift 2 ;;
    --program) programs+=("$2"); shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--clicks N] --program NAME=PATH..." >&2; exit 2 ;;
  esac
done
if [ ${#programs[@]} -eq 0 ]; then
  cmake --build "$build" --target node_switch_bench talewright-tool -j2 >/dev/null
  programs=("this=$build/bench/node_switch_bench")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make-large-game.py" "$work" 10000 "$build/tools/talewright-tool" >/dev/null

run() {
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy nice -n "$nice_level" "$@" 2>/dev/null
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), nice $nice_level"
for round in $(seq "$rounds"); do
  for entry in "${programs[@]}"; do
    name=${entry%%=*}
    program=${entry#*=}
    echo "== round $round, $name (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    run "$program" --clicks "$clicks"
    echo "-- the demo's walk alone"
    run "$program" --clicks "$clicks" --walk-only | grep -E "^  (walk|peak)"
    echo "-- the 10 000-node game's walk alone"
    run "$program" --clicks "$clicks" --walk-only --demo "$work/large-10000.mud" |
      grep -E "^  (walk|peak)"
  done
done
