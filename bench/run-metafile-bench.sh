#!/usr/bin/env bash
# Builds the metafile benchmark in build-bench and runs it niced: each fixture decoded in the
# player's own process and through the sandbox, and the first metafile of a run (the helper's
# start). Extra arguments go to the benchmark (e.g. --benchmark_repetitions=5).
# Usage: bench/run-metafile-bench.sh [benchmark flags]   (BUILD_DIR overrides build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON \
  -DTW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target metafile_bench -j2 >/dev/null
QT_QPA_PLATFORM=offscreen nice -n 19 "$build/bench/metafile_bench" "$@"
