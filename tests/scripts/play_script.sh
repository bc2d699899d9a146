#!/usr/bin/env bash
# The README's play command, in the terminal (no display, or a display that no client can
# reach), says so and plays the demo game to its end when fed the moves of a winning
# play-through on its standard input.
# Usage: play_script.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
build_dir=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build_dir" --target demo_game >/dev/null

make_work_dir
mkdir -m 700 "$work/run"
grep -v '^#' "$source_dir/tests/golden/demo_win/moves.txt" > "$work/moves.txt"

play() {  # play ENV...: the play command with the given display settings
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" TW_PLAY_NO_BUILD=1 TW_BUILD_DIR="$build_dir" \
      XDG_RUNTIME_DIR="$work/run" TMPDIR="$work" \
      "$source_dir/scripts/play.sh" < "$work/moves.txt" > "$work/out.txt" 2> "$work/err.txt"
}
printf 'node: Wyjscie\nscore: 50\nmax: 50\ninventory: Latarnia|Sakiewka\n' > "$work/want.txt"

for display in none stale; do
  if [ "$display" = none ]; then play; else play DISPLAY=:97; fi
  grep -qx 'No display found: playing the demo in the terminal.' "$work/err.txt" || {
    echo "display $display: no notice of terminal play: $(cat "$work/err.txt")" >&2
    exit 1
  }
  tail -n 4 "$work/out.txt" > "$work/last.txt"
  if ! diff -u "$work/want.txt" "$work/last.txt"; then
    echo "display $display: the demo did not reach its end through scripts/play.sh" >&2
    tail -n 30 "$work/out.txt" >&2
    exit 1
  fi
  grep -q '^\[question\] Czy chcesz uruchomić "Tajemnica starego młyna" jeszcze raz? -> no$' \
    "$work/out.txt"
done
