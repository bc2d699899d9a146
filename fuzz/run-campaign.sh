#!/usr/bin/env bash
# Runs the fuzz targets one after the other, each until it has made RUNS executions or run for
# MAX_TIME seconds (whichever comes first), niced, with a log per target, then prints per
# target: executions, executions a second, libFuzzer's coverage (cov: edges, ft: features),
# the corpus, the findings (crash-, leak-, timeout-, oom- files) and, with LINE_COVERAGE=1,
# the line coverage of our own sources that the corpora and the seeds reach.
#
#   fuzz/run-campaign.sh [TARGET...]      all targets when none is named (names without _fuzz)
#   fuzz/run-campaign.sh --summary [...]  prints the table from the logs only (for a campaign
#                                         that is still running or ran elsewhere)
#
# Environment: BUILD_DIR (build-fuzz), LOG_DIR (BUILD_DIR/campaign), RUNS (10000000),
# MAX_TIME (7200), LINE_COVERAGE (0; 1 builds build-cov and replays each corpus there),
# KEEP_CORPUS (0; 1 merges each target's corpus into fuzz/corpus/<target>).
# Every run starts from the kept corpus in fuzz/corpus/<target> (read only) and the seeds; the
# inputs it adds live in LOG_DIR/<target>/corpus and grow from one campaign to the next. With
# KEEP_CORPUS=1, libFuzzer's -merge=1 then makes fuzz/corpus/<target> anew: the fewest inputs
# of the kept and the new corpus that reach every feature they reach, less what the seeds
# reach already (the seeds are in the repository anyway). Seeds are made afresh under
# LOG_DIR/seed. Findings land in LOG_DIR/<target>/; replay one with
# BUILD_DIR/fuzz/<target>_fuzz FILE, and add it to fuzz/regression/<target>/ once fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
logs=${LOG_DIR:-$build/campaign}
runs=${RUNS:-10000000}
max_time=${MAX_TIME:-7200}
line_coverage=${LINE_COVERAGE:-0}
keep_corpus=${KEEP_CORPUS:-0}

all_targets=(zip_reader ini cipher save_file path_resolver sound_check metafile picture
  gif_animation item_icon skin window_layout game settings)

summary_only=0
if [ "${1:-}" = "--summary" ]; then
  summary_only=1
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

# Options per target: memory and time limits a legitimate input may need, and input sizes.
options_for() {
  case $1 in
    picture | gif_animation)
      # A legitimate picture may take 64 Mpixel (256 MB as ARGB), a GIF 256 MB of frames.
      echo "-rss_limit_mb=4096 -timeout=60" ;;
    cipher) echo "-max_len=4096 -timeout=30" ;;
    game) echo "-max_len=8192 -timeout=60 -rss_limit_mb=3072" ;;
    skin | window_layout) echo "-max_len=65536 -timeout=60 -rss_limit_mb=4096" ;;
    metafile) echo "-max_len=65536 -timeout=60 -rss_limit_mb=4096" ;;
    item_icon) echo "-max_len=65536 -timeout=30 -rss_limit_mb=3072" ;;
    *) echo "-timeout=30" ;;
  esac
}

build_targets() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTW_BUILD_FUZZ=ON -DTW_BUILD_TESTS=OFF >/dev/null
  fi
  local names=()
  for target in "${targets[@]}"; do names+=("${target}_fuzz"); done
  nice -n 19 cmake --build "$build" -j2 --target "${names[@]}" talewright-tool \
    talewright-metafile-helper >/dev/null
}

# Seeds: the fixtures and the demo that the tests use, copied flat under names that cannot
# collide (a folder prefix), and the regression corpus of each target.
# They are made in a fresh folder and only the named targets' seeds replace the old ones, so
# a campaign of other targets that is still running keeps its seeds.
make_seeds() {
  local seed=$logs/seed.new.$$ tool=$build/tools/talewright-tool
  rm -rf "$seed"
  mkdir -p "$seed"/{zip_reader,ini,cipher,save_file,path_resolver,sound_check,metafile,picture,gif_animation,item_icon,skin,window_layout,game,settings}
  copy() {  # copy DEST FILES...: each file under "<its folder>-<its name>"
    local dest=$1
    shift
    for file in "$@"; do
      [ -f "$file" ] && cp "$file" "$dest/$(basename "$(dirname "$file")")-$(basename "$file")"
    done
    return 0
  }
  copy "$seed/zip_reader" "$root"/tests/data/zip/*.ski "$root/resources/zazud.ski" \
    "$root"/demo/skin/*.ski
  copy "$seed/ini" "$root/demo/demo.ini" "$root"/tests/golden/*/game.ini \
    "$root/tests/data/app/playthrough.ini"
  for ini in "$seed"/ini/*; do
    "$tool" encode "$ini" "$seed/cipher/$(basename "$ini" .ini).mud"
  done
  # Saves: the golden transcripts' damaged ones, and two that the tool writes of the demo (its
  # media need not be there: a save keeps only names).
  copy "$seed/save_file" "$root"/tests/golden/save_refused/*.sav
  "$tool" encode "$root/demo/demo.ini" "$seed/save_file/demo.mud"
  printf '2\n1\n1\nsave %s\nok\n1\nleft\n1\nsave %s\n' "$seed/save_file/demo-lamp.save" \
    "$seed/save_file/demo-glade.save" >"$seed/save_file/moves"
  (cd "$seed/save_file" && "$tool" play demo.mud --script moves >/dev/null 2>&1) || true
  rm -f "$seed/save_file/demo.mud" "$seed/save_file/moves"
  copy "$seed/picture" "$root"/tests/data/media/*.{jpg,JPEG,bmp,ico,gif,GIF} \
    "$root"/tests/data/skin/*.{jpg,bmp}
  copy "$seed/gif_animation" "$root"/tests/data/media/*.{gif,GIF} "$root"/demo/media/*.gif
  copy "$seed/metafile" "$root"/tests/data/media/*.{wmf,emf}
  copy "$seed/sound_check" "$root"/tests/data/media/*.{wav,mid}
  copy "$seed/item_icon" "$root"/tests/data/media/*.ico "$root"/demo/media/*.ico \
    "$root"/tests/golden/*/*.ico
  "$tool" skin-unpack "$root/resources/zazud.ski" "$seed/skin/default-skin.ski"
  "$tool" skin-unpack "$root/demo/skin/jesien.ski" "$seed/skin/demo-jesien.ski"
  cp "$seed"/skin/* "$root"/fuzz/regression/skin/* "$seed/window_layout/"
  # A game seed: 16 moves (down, the four choices, up, item, end, replay...), then the script.
  # A second seed of each game also saves, restores and undoes (moves 13 to 16), and brings a
  # save of that game, made by the tool after two choices, behind the script.
  for ini in "$seed"/ini/*; do
    local name
    name=$(basename "$ini" .ini)
    { printf '\x10\x00\x04\x05\x06\x07\x00\x08\x09\x0a\x00\x01\x02\x03\x88\x89\x0b'
      cat "$ini"; } >"$seed/game/$name.ini"
    printf '1\n1\nsave %s\n' "$seed/game/$name.save" >"$seed/game/moves"
    (cd "$seed/game" && "$tool" play "$seed/cipher/$name.mud" --script moves >/dev/null 2>&1) ||
      true
    { printf '\x14\x04\x0d\x05\x0d\x10\x10\x0e\x0f\x10\x06\x0d\x00\x08\x0e\x10\x0f\x8b\x0a\x0e\x10'
      cat "$ini"
      printf '\0save\0'
      cat "$seed/game/$name.save" 2>/dev/null || true; } >"$seed/game/$name-saves.ini"
    rm -f "$seed/game/$name.save" "$seed/game/moves"
  done
  printf 'media\\Dom.JPG' >"$seed/path_resolver/windows-name"
  for target in "${all_targets[@]}"; do
    [ -d "$root/fuzz/regression/$target" ] && cp "$root/fuzz/regression/$target"/* "$seed/$target/"
  done
  mkdir -p "$logs/seed"
  for target in "${targets[@]}"; do
    rm -rf "${logs:?}/seed/$target"
    mv "$seed/$target" "$logs/seed/$target"
  done
  rm -rf "$seed"
}

run_target() {
  local target=$1 dir=$logs/$1
  mkdir -p "$dir/corpus"
  echo "== $target: up to $runs executions or $max_time s, log $dir/fuzz.log" >&2
  # libFuzzer's own exit code tells of a finding; the table below counts them.
  # shellcheck disable=SC2046  # the kept corpus is one folder or none, an argument or none
  (cd "$dir" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TW_FUZZ_METAFILE_STRICT=1 \
    LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt:print_suppressions=0" \
    nice -n 19 "$build/fuzz/${target}_fuzz" -runs="$runs" -max_total_time="$max_time" \
    -print_final_stats=1 -artifact_prefix="$dir/" $(options_for "$target") \
    "$dir/corpus" "$logs/seed/$target" $(kept_corpus_of "$target") >"$dir/fuzz.log" 2>&1) || true
}

# The kept corpus of a target, when it has one.
kept_corpus_of() {
  [ ! -d "$root/fuzz/corpus/$1" ] || echo "$root/fuzz/corpus/$1"
}

# Makes fuzz/corpus/<target> anew from itself and the campaign's corpus with libFuzzer's
# -merge=1. The merge starts from copies of the seeds, so that it adds only what they do not
# reach; the copies go again before the result replaces the kept corpus.
keep_corpus_of() {
  local target=$1 dir=$logs/$1 kept=$root/fuzz/corpus/$1
  local merged=$dir/merged
  rm -rf "$merged"
  mkdir -p "$merged"
  for file in "$logs/seed/$target"/*; do cp "$file" "$merged/seed-$(basename "$file")"; done
  # shellcheck disable=SC2046  # the kept corpus is one folder or none, an argument or none
  (cd "$dir" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TW_FUZZ_METAFILE_STRICT=1 \
    LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt:print_suppressions=0" \
    nice -n 19 "$build/fuzz/${target}_fuzz" -merge=1 $(options_for "$target") "$merged" \
    $(kept_corpus_of "$target") "$dir/corpus" >"$dir/merge.log" 2>&1)
  rm -f "$merged"/seed-*
  rm -rf "$kept"
  mkdir -p "$(dirname "$kept")"
  mv "$merged" "$kept"
  echo "== $target: kept $(find "$kept" -type f | wc -l) inputs," \
    "$(du -sb "$kept" | cut -f1) bytes in fuzz/corpus/$target" >&2
}

# Line coverage of src/ by all that the campaign ran (its corpus, the kept corpus and the
# seeds): the target's replay driver built with clang's source coverage in build-cov, run
# over them.
line_coverage_of() {
  local target=$1 cov=${COVERAGE_DIR:-$root/build-cov} dir=$logs/$1
  if [ ! -f "$cov/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
      -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
  fi
  nice -n 19 cmake --build "$cov" -j2 --target "${target}_fuzz_replay" >/dev/null
  rm -f "$dir"/coverage-*.profraw
  # shellcheck disable=SC2046  # the kept corpus is one folder or none, an argument or none
  (cd "$dir" && LLVM_PROFILE_FILE="$dir/coverage-%p.profraw" QT_QPA_PLATFORM=offscreen \
    nice -n 19 "$cov/tests/${target}_fuzz_replay" "$dir/corpus" $(kept_corpus_of "$target") \
    "$logs/seed/$target" >/dev/null 2>&1) || true
  llvm-profdata merge -sparse "$dir"/coverage-*.profraw -o "$dir/coverage.profdata"
  llvm-cov report "$cov/tests/${target}_fuzz_replay" -instr-profile="$dir/coverage.profdata" \
    "$root/src" >"$dir/line-coverage.txt"
  awk '/^TOTAL/ { print $10 }' "$dir/line-coverage.txt" >"$dir/line-coverage"
}

summary() {
  printf '%-14s %12s %8s %7s %8s %9s %9s %s\n' target executions exec/s cov ft corpus findings \
    "line cov (src/)"
  for target in "${targets[@]}"; do
    local dir=$logs/$target log=$logs/$target/fuzz.log
    if [ ! -f "$log" ]; then
      printf '%-14s (no log)\n' "$target"
      continue
    fi
    local executions speed last cov ft corpus findings lines state=""
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if [ -z "$executions" ]; then  # still running: the last status line
      state=" (running)"
      last=$(grep -a -E '^#[0-9]+' "$log" | tail -1 || true)
      executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")
      speed=$(sed -n 's/.*exec\/s: \([0-9]*\).*/\1/p' <<<"$last")
    fi
    # A target that stopped on its seeds has no status line: its row shows dashes.
    last=$(grep -a -E '^#[0-9]+.*cov:' "$log" | tail -1 || true)
    cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(sed -n 's/.*corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
    findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' \) | wc -l)
    lines=$(cat "$dir/line-coverage" 2>/dev/null || echo -)
    printf '%-14s %12s %8s %7s %8s %9s %9s %s%s\n' "$target" "${executions:--}" "${speed:--}" \
      "${cov:--}" "${ft:--}" "${corpus:--}" "$findings" "$lines" "$state"
  done
}

if [ $summary_only -eq 0 ]; then
  mkdir -p "$logs"
  build_targets
  make_seeds
  for target in "${targets[@]}"; do
    run_target "$target"
    if [ "$keep_corpus" = 1 ]; then
      keep_corpus_of "$target" || echo "keeping the corpus of $target failed" >&2
    fi
    if [ "$line_coverage" = 1 ]; then
      line_coverage_of "$target" || echo "line coverage of $target failed" >&2
    fi
  done
fi
summary | tee "$logs/summary.txt"
