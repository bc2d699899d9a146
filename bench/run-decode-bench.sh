#!/usr/bin/env bash
# Builds the decode benchmark in build-bench and sets "decipher + split + parse" of a ~5 MB
# synthetic game beside `openssl enc -d -des-ede-ecb -nopad` on the same bytes: once inside the
# benchmark program, once timed here from the shell. Goal: ratio <= 1.15.
# Usage: bench/run-decode-bench.sh [OPENSSL_RUNS]   (BUILD_DIR overrides build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${1:-10}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON \
  -DTW_BUILD_TESTS=OFF -DTW_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target decode_parse_bench -j2 >/dev/null
bench=$build/bench/decode_parse_bench

sample=$(mktemp /tmp/tw-decode-sample-XXXXXX)
trap 'rm -f "$sample"' EXIT
key=$("$bench" --write-sample "$sample")
echo "sample: $(stat -c %s "$sample") enciphered bytes, key $key"

# The shell view of openssl: fork, start, read, decipher, write to /dev/null; best of RUNS.
best_ns=
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  openssl enc -d -des-ede-ecb -nopad -K "$key" -in "$sample" -out /dev/null
  elapsed=$(($(date +%s%N) - start))
  if [ -z "$best_ns" ] || [ "$elapsed" -lt "$best_ns" ]; then best_ns=$elapsed; fi
done

report=$("$bench" 2>&1 | tee /dev/stderr | grep "^decode+parse\|^cpu time" || true)
ours_ms=$(sed -n 's/^decode+parse \([0-9.]*\) ms.*/\1/p' <<<"$report")
awk -v ours="$ours_ms" -v ns="$best_ns" 'BEGIN {
  shell_ms = ns / 1e6
  printf "openssl enc -d from the shell (best of runs): %.2f ms\n", shell_ms
  if (ours != "") printf "decode+parse %.2f ms / shell openssl %.2f ms = ratio %.3f\n", ours, shell_ms, ours / shell_ms
}'
