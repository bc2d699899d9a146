#!/usr/bin/env bash
# The real program under Xvfb with a window manager (openbox), at QT_SCALE_FACTOR=2 on a
# 1600x1200 screen, driven by the keyboard alone: the demo is opened and two moves are made;
# then each small window (game information, about, readme, help) is opened by its keys (F10,
# Shift+F10 and the Menu key open the menu) and closed, once by Escape and once by Alt+F4. The
# program must still run afterwards, with the node and score unchanged, and every window must
# open wholly inside the work area. Alt+F4 on the main window ends the program. A path that
# names no game file shows the welcome window with a message saying which path it was.
# Usage: xvfb_window_life.sh TOOL BUILD_DIR. Skipped (77) when the program is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=${2:?usage: xvfb_window_life.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi
[ -f "$root/demo/demo.mud" ] || { echo "FAIL: demo/demo.mud is not built" >&2; exit 1; }

make_work_dir
mkdir -m 700 "$work/run" "$work/tmp" "$work/config"
use_own_display 1600x1200 --window-manager
pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null'

read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' |
  awk '{ print $1, $2, $3, $4 }')

start() {  # start ARGS...: the program at twice the scale, telling its state on stderr
  : >"$work/stderr.txt"
  TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" \
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 \
    SDL_AUDIODRIVER=dummy TALEWRIGHT_TRACE_STATE=1 "$program" "$@" 2>"$work/stderr.txt" &
  pid=$!
}
wait_window() {  # wait_window TITLE: the id of the visible window with that title
  timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
wait_gone() {  # wait_gone WID
  for _ in $(seq 50); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  return 1
}
inside() {  # inside WID NAME: the window and its frame lie within the work area
  local X Y WIDTH HEIGHT left top width height l r t b
  eval "$(xdotool getwindowgeometry --shell "$1")"
  left=$X top=$Y width=$WIDTH height=$HEIGHT
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,//g' |
    awk 'NF == 4 { print } NF != 4 { print "0 0 0 0" }')
  if [ $((left - l)) -lt "$area_x" ] || [ $((top - t)) -lt "$area_y" ] ||
    [ $((left + width + r)) -gt $((area_x + area_w)) ] ||
    [ $((top + height + b)) -gt $((area_y + area_h)) ]; then
    fail "$2 is not wholly on the screen: ${width}x${height}+${left}+${top}, frame $l $r $t $b"
  fi
}
state_count() { grep -c '^talewright-state:' "$work/stderr.txt" || true; }
last_state() { grep '^talewright-state:' "$work/stderr.txt" | tail -n 1; }
keys() {  # keys KEY...: pressed one after another
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

# --- The demo, two moves, the small windows. ------------------------------------------------
mkdir "$work/game"
cp -r "$root/demo/demo.mud" "$root/demo/Readme.txt" "$root/demo/media" "$work/game/"
start "$work/game/demo.mud"
main=$(wait_window 'Tajemnica') || true
if [ -z "$main" ]; then
  fail "the main window did not appear"
else
  inside "$main" "the main window"
  xdotool windowactivate --sync "$main"
  keys 2 1
  expected="talewright-state: node=Rozmowa score=5 inventory=0"
  [ "$(last_state)" = "$expected" ] || fail "two moves did not lead on: $(last_state)"

  # name | keys that open it (spaces between presses) | its title | how it is closed
  while IFS='|' read -r name open title closer; do
    xdotool windowactivate --sync "$main"
    sleep 0.3
    before=$(state_count)
    # shellcheck disable=SC2086  # the row's presses, one argument each
    keys $open
    small=$(wait_window "$title") || true
    if [ -z "$small" ]; then
      fail "$name: '$open' did not open '$title'"
      continue
    fi
    inside "$small" "$name"
    xdotool windowactivate --sync "$small" 2>/dev/null || true
    sleep 0.3
    xdotool key "$closer"
    wait_gone "$small" || fail "$name: $closer did not close it"
    sleep 0.5
    if ! kill -0 "$pid" 2>/dev/null; then
      fail "$name: closing it by $closer ended the program"
      break
    fi
    xdotool windowactivate --sync "$main"
    for _ in $(seq 30); do
      [ "$(state_count)" -gt "$before" ] && break
      sleep 0.1
    done
    [ "$(state_count)" -gt "$before" ] || fail "$name: the main window did not come back"
    [ "$(last_state)" = "$expected" ] ||
      fail "$name: the game changed after $closer: $(last_state)"
  done <<'EOF'
game information|ctrl+a|^Informacje o grze$|Escape
game information|F10 i|^Informacje o grze$|alt+F4
about|F10 m|^O programie|Escape
about|shift+F10 m|^O programie|alt+F4
readme|ctrl+r|^Readme.txt$|Escape
readme|Menu p|^Readme.txt$|alt+F4
help|F1|^System Pomocy$|Escape
help|F1|^System Pomocy$|alt+F4
EOF

  # Closing the main window ends the program.
  if kill -0 "$pid" 2>/dev/null; then
    xdotool windowactivate --sync "$main"
    sleep 0.3
    xdotool key alt+F4
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      fail "Alt+F4 on the main window did not end the program"
    else
      wait "$pid" || fail "the program ended with $?"
      pid=""
    fi
  fi
fi
[ -z "$pid" ] || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; pid=""; }

# --- A path that names no game file. --------------------------------------------------------
start "$work/nowhere.mud"
# The welcome window and, over it, the message (the one that names the welcome as its owner).
welcome="" box=""
for _ in $(seq 150); do
  for candidate in $(xdotool search --onlyvisible --name '^Talewright Reader$' 2>/dev/null); do
    if xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; then
      box=$candidate
    else
      welcome=$candidate
    fi
  done
  [ -n "$welcome" ] && [ -n "$box" ] && break
  sleep 0.1
done
grep -q "cannot open $work/nowhere.mud: no such file" "$work/stderr.txt" ||
  fail "standard error does not name the missing path: $(cat "$work/stderr.txt")"
if [ -z "$welcome" ] || [ -z "$box" ]; then
  fail "no welcome window with a message over it for a missing path"
else
  inside "$welcome" "the welcome window"
  inside "$box" "the message over the welcome window"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_gone "$box" || fail "Return did not close the message"
  sleep 0.3
  xdotool search --onlyvisible --name '^Talewright Reader$' >/dev/null ||
    fail "the welcome window went with the message"
  xdotool windowactivate --sync "$welcome"
  sleep 0.3
  xdotool key alt+F4
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "Alt+F4 on the welcome window did not end the program"
  else
    wait "$pid" || fail "the program ended with $?"
    pid=""
  fi
fi

if [ "$failures" -ne 0 ]; then
  sed 's/^/program: /' "$work/stderr.txt" >&2
fi
finish "window life: small windows close without ending the game; every window on the screen"
