#!/usr/bin/env bash
# Every fuzz target, built with clang into build-fuzz/ and run for a short time on its seeds
# (FUZZ_SECONDS each, 15 by default) by fuzz/run-campaign.sh, with fresh corpora under
# build-fuzz/smoke/. Fails when a target does not build, when the campaign script makes no
# seeds for it, when it does not run to its end, or on a finding (crash, leak, time-out, out
# of memory).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/configure.sh
source scripts/lib/configure.sh
seconds=${FUZZ_SECONDS:-15}
build=$PWD/build-fuzz
logs=$build/smoke

tw_configure "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTW_BUILD_FUZZ=ON \
  -DTW_BUILD_TESTS=OFF
# The targets are found by their names, so that a new one is built and run without a word here.
mapfile -t targets < <(cmake --build "$build" --target help |
  sed -n 's/^\([a-z0-9_]*\)_fuzz: phony$/\1/p' | sort)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build" >&2; exit 1; }
campaign_targets=" $(sed -n '/^all_targets=(/,/)/p' fuzz/run-campaign.sh | tr -d '()\n' |
  sed 's/all_targets=//') "
for target in "${targets[@]}"; do
  [[ $campaign_targets == *" $target "* ]] ||
    { echo "fuzz/run-campaign.sh makes no seeds for ${target}_fuzz" >&2; exit 1; }
done
names=("${targets[@]/%/_fuzz}")
cmake --build "$build" -j"$(nproc)" --target "${names[@]}" talewright-tool \
  talewright-metafile-helper

rm -rf "$logs"
failed=0
# Its summary table is for reading; the verdict comes from the logs and findings below.
BUILD_DIR=$build LOG_DIR=$logs MAX_TIME=$seconds fuzz/run-campaign.sh "${targets[@]}" ||
  { echo "FAIL: fuzz/run-campaign.sh failed" >&2; failed=1; }

for target in "${targets[@]}"; do
  log=$logs/$target/fuzz.log
  findings=$(find "$logs/$target" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [ -n "$findings" ]; then
    echo "FAIL: ${target}_fuzz found: $findings" >&2
  elif ! grep -q '^stat::number_of_executed_units' "$log" 2>/dev/null; then
    echo "FAIL: ${target}_fuzz did not run to its end" >&2
  else
    continue
  fi
  tail -n 30 "$log" >&2 || true
  failed=$((failed + 1))
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz targets: ${#targets[@]} built and run for ${seconds} s each without a finding"
