#!/usr/bin/env bash
# The real program under Xvfb keeps a play-through: the fixture game, played to the key's page
# (keys 1 and Up: score 12, the key held), is closed by its close button, and a save of its
# own appears in the data folder. A screenshot run of the same game asks nothing and leaves
# that save alone. Started again with the game, the program asks whether to go on ("Confirm");
# Enter (Yes) brings back the node, score and inventory, and the save stays, for a program
# killed before its next move.
# Usage: xvfb_resume.sh TOOL BUILD_DIR. Skipped (77) when the program is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tool=${1:?usage: xvfb_resume.sh TOOL BUILD_DIR}
build=${2:?usage: xvfb_resume.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi

make_work_dir  # XDG_DATA_HOME is $work/data from here on
use_own_display 1280x800
pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null'
mkdir -m 700 "$work/run" "$work/tmp"
start() {  # start: the program with the game, telling its state on stderr
  : >"$work/run.err"
  TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    TALEWRIGHT_TRACE_STATE=1 timeout 120 "$program" "$work/proba.mud" 2>"$work/run.err" &
  pid=$!
}
state_seen() {  # state_seen TEXT: the program reported that state within a few seconds
  for _ in $(seq 50); do
    grep -qF "talewright-state: $1" "$work/run.err" && return 0
    sleep 0.1
  done
  return 1
}
autosaves() { find "$work/data/talewright/saves" -name '*.autosave' 2>/dev/null | wc -l; }

"$tool" encode "$root/tests/data/app/playthrough.ini" "$work/proba.mud"
# The default skin's close button, inside the window's outline.
close_x=$((550 + 10)) close_y=$((30 + 10))

# 1. Played midway and closed.
start
wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Próba by Tester' | head -n 1) || true
[ -n "$wid" ] || { fail "the main window did not appear"; finish ""; }
sleep 1
xdotool windowfocus --sync "$wid"
xdotool key 1
xdotool key Up
state_seen "node=Klucz score=12 inventory=1" || fail "keys 1 and Up did not reach the key's page"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + close_x)) $((Y + close_y)) click 1
wait "$pid" || fail "the program ended with $?"
pid=""
[ "$(autosaves)" = 1 ] || fail "closing midway left $(autosaves) saves of the play-through"

# 2. A screenshot run neither asks (it would wait for the answer) nor takes the save.
TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  timeout 60 "$program" --screenshot "$work/shot.png" "$work/proba.mud" 2>"$work/shot.err" ||
  fail "the screenshot run failed: $(cat "$work/shot.err")"
[ "$(autosaves)" = 1 ] || fail "the screenshot run took the save"

# 3. Opened again: the question, Yes, the game as it was left.
start
if timeout 20 xdotool search --sync --onlyvisible --name '^Confirm$' >/dev/null; then
  sleep 0.5
  xdotool key Return
  state_seen "node=Klucz score=12 inventory=1" || fail "Yes did not bring the game back"
  [ "$(autosaves)" = 1 ] || fail "the save was gone before the next move"
else
  fail "no question on opening the game again"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
pid=""

if [ "$failures" -ne 0 ]; then
  echo "stderr of the program:" >&2
  cat "$work/run.err" >&2 || true
fi
finish "xvfb resume: ok"
