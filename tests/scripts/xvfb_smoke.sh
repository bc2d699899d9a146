#!/usr/bin/env bash
# Smoke test of the real program under Xvfb with a fixture game and the default skin:
# --screenshot writes a PNG whose corners are transparent where the skin's mask cuts the
# window away; a click in such a corner does not reach the window (the pointer is over the
# root window there and the program keeps running); the keys 2 and Enter play to the end page
# and answer its boxes; a click on the close button inside the outline ends the program.
# Usage: xvfb_smoke.sh TOOL BUILD_DIR. Skipped (77) when the program is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tool=${1:?usage: xvfb_smoke.sh TOOL BUILD_DIR}
build=${2:?usage: xvfb_smoke.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi

make_work_dir
use_own_display 1280x800
pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null'
mkdir -m 700 "$work/run" "$work/tmp"
run() {  # run SECONDS ARGS...: the program with a private temporary directory, on the X server
  local seconds=$1
  shift
  TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    timeout "$seconds" "$program" "$@"
}

"$tool" encode "$root/tests/data/app/playthrough.ini" "$work/proba.mud"

# The default skin's window: 685 x 381, cut to a rounded frame; its close button.
width=685 height=381
close_x=$((550 + 10)) close_y=$((30 + 10))

# 1. The screenshot.
if ! run 60 --screenshot "$work/shot.png" "$work/proba.mud" 2>"$work/shot.err"; then
  fail "--screenshot did not end with 0: $(cat "$work/shot.err")"
fi
if [ -f "$work/shot.png" ]; then
  size=$(convert "$work/shot.png" -format '%w %h' info:)
  [ "$size" = "$width $height" ] || fail "screenshot is $size, not $width $height"
  for corner in "0,0" "$((width - 1)),0" "0,$((height - 1))" "$((width - 1)),$((height - 1))"; do
    alpha=$(convert "$work/shot.png" -format "%[fx:p{$corner}.a]" info:)
    [ "$alpha" = 0 ] || fail "screenshot corner $corner is not transparent (alpha $alpha)"
  done
  alpha=$(convert "$work/shot.png" -format "%[fx:p{$close_x,$close_y}.a]" info:)
  [ "$alpha" = 1 ] || fail "screenshot is transparent on the close button (alpha $alpha)"
else
  fail "no screenshot written"
fi

# 2. Clicks on the live window.
run 120 "$work/proba.mud" 2>"$work/run.err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Próba by Tester' | head -n 1) ||
  true
if [ -z "$wid" ]; then
  fail "the main window did not appear"
else
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  left=$X top=$Y
  sleep 1
  # Top-left corner: outside the outline.
  xdotool mousemove $((left + 2)) $((top + 2))
  sleep 0.3
  eval "$(xdotool getmouselocation --shell)"
  [ "$WINDOW" != "$wid" ] || fail "the pointer in a cut-away corner is over the window"
  xdotool click 1
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "a click in a cut-away corner reached the window"
  # Keys press the buttons of the selected page: 2 leaves the first node for the end page,
  # Enter presses the end button; the score box and the replay question take Enter (Yes).
  xdotool windowfocus --sync "$wid"
  xdotool key 2
  sleep 0.5
  xdotool key Return
  if timeout 10 xdotool search --sync --onlyvisible --name '^Information$' >/dev/null; then
    xdotool key Return
    timeout 10 xdotool search --sync --onlyvisible --name '^Confirm$' >/dev/null ||
      fail "no replay question after the score box"
    xdotool key Return
    sleep 0.5
  else
    fail "keys 2 and Enter did not reach the end page's score box"
  fi
  xdotool search --onlyvisible --name 'Próba by Tester' >/dev/null ||
    fail "the main window is gone after Yes to the replay question"
  # Inside the outline the window takes the pointer; its close button ends the program.
  xdotool mousemove $((left + close_x)) $((top + close_y))
  sleep 0.3
  eval "$(xdotool getmouselocation --shell)"
  [ "$WINDOW" = "$wid" ] || fail "the pointer on the close button is not over the window"
  xdotool click 1
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the close button did not end the program"
  else
    wait "$pid" || fail "the program ended with $?"
    pid=""
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "stderr of the program:" >&2
  cat "$work/shot.err" "$work/run.err" >&2 2>/dev/null || true
  exit 1
fi
echo "xvfb smoke: ok"
