#!/usr/bin/env bash
# Games of 1 000 to 10 000 nodes (bench/make-large-game.py; pictures and sounds shared): load
# time, load CPU time and memory, each size in fresh processes (median of RUNS), with the
# figures per 1 000 nodes, which stay level when they grow linearly; then moves in the engine
# and, in the real main window, clicks through the largest game (node_switch_bench).
# Usage: bench/run-large-game-bench.sh [RUNS]   (BUILD_DIR: default build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${1:-5}
nice_level=${TW_BENCH_NICE:-0}

if [ ! -x "$build/bench/large_game_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON \
    -DTW_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target large_game_bench node_switch_bench talewright-tool -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), nice $nice_level"
printf '%7s %10s %11s %9s %9s %12s %12s %12s\n' nodes "file KB" "load ms" "cpu ms" "rss MB" \
  "cpu ms/1k" "MB/1k" "move p99 us"
for nodes in 1000 2500 5000 10000; do
  python3 "$root/bench/make-large-game.py" "$work" "$nodes" "$build/tools/talewright-tool"
  for _ in $(seq "$runs"); do
    nice -n "$nice_level" "$build/bench/large_game_bench" "$work/large-$nodes.mud"
  done >"$work/runs-$nodes.txt"
  size_kb=$(($(stat -c %s "$work/large-$nodes.mud") / 1024))
  # Medians of the runs, field by field.
  median() { awk -v key="$1" '{for (i = 1; i < NF; i++) if ($i == key) print $(i + 1)}' \
    "$work/runs-$nodes.txt" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  load=$(median load-ms)
  cpu=$(median load-cpu-ms)
  rss=$(median rss-mb)
  p99=$(median move-p99-us)
  awk -v n="$nodes" -v kb="$size_kb" -v load="$load" -v cpu="$cpu" -v rss="$rss" -v p99="$p99" \
    'BEGIN {printf "%7d %10d %11.1f %9.1f %9.1f %12.2f %12.2f %12.1f\n", n, kb, load, cpu, rss,
            cpu * 1000 / n, rss * 1000 / n, p99}'
done
echo "clicks through the $nodes-node game in the main window:"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy nice -n "$nice_level" \
  "$build/bench/node_switch_bench" --demo "$work/large-10000.mud" --clicks 400 --walk-only \
  2>/dev/null | grep -E "^  (walk|peak)" | sed 's/^  walk /  10 000-node walk /'
