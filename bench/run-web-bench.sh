#!/usr/bin/env bash
# Runs the web page's benchmarks (bench/web_page_bench.mjs) on a fresh export of the demo: the
# tool from build/ (BUILD_DIR picks another), the page and engine from build-web/, which
# scripts/build-web.sh builds.
# Usage: bench/run-web-bench.sh [--rounds N] [--moves N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
nice_level=${TW_BENCH_NICE:-0}
"$root/scripts/build-web.sh" talewright-engine >/dev/null
cmake --build "$build" --target talewright-tool >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/talewright-tool" export-web "$root/demo/demo.mud" "$work/site" \
  --engine "$root/build-web/src/web" >/dev/null 2>&1
nice -n "$nice_level" node "$root/bench/web_page_bench.mjs" "$work/site" "$@"
