#!/usr/bin/env bash
# The real program under Xvfb keeps a play-through after every move, so that nothing is lost
# however it ends: played to the key's page (keys 1 and Up: score 12, the key held) and killed
# with SIGKILL, it asks on the next start whether to go on, and Yes brings the key's page back.
# Replay (Ctrl+P) and Ctrl+Z go back into that play-through. SIGTERM ends the program as its
# close button does, also while the question stands, whose unanswered No then leaves the kept
# play-through alone; the next start goes on from it once more.
# Usage: xvfb_killed_resume.sh TOOL BUILD_DIR. Skipped (77) when the program is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

tool=${1:?usage: xvfb_killed_resume.sh TOOL BUILD_DIR}
build=${2:?usage: xvfb_killed_resume.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi

make_work_dir  # XDG_DATA_HOME is $work/data from here on
use_own_display 1280x800
pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null'
mkdir -m 700 "$work/run" "$work/tmp"
start() {  # start: the program with the game, telling its state on stderr
  : >"$work/run.err"
  TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    TALEWRIGHT_TRACE_STATE=1 "$program" "$work/proba.mud" 2>"$work/run.err" &
  pid=$!
  seen=0
}
# state_seen TEXT: the program reported that state within a few seconds, after the states that
# earlier calls saw.
state_seen() {
  local line
  for _ in $(seq 50); do
    line=$(grep -nF "talewright-state: $1" "$work/run.err" | awk -F: -v after="$seen" \
      '$1 > after { print $1; exit }')
    if [ -n "$line" ]; then
      seen=$line
      return 0
    fi
    sleep 0.1
  done
  return 1
}
ended() {  # ended NAME: the program ended by itself, with status 0
  local status=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the program did not end"
    kill -9 "$pid"
  fi
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "$1: the program ended with $status"
}
asked() {  # asked: the question whether to go on stands
  timeout 20 xdotool search --sync --onlyvisible --name '^Confirm$' >/dev/null
}
autosaves() { find "$work/data/talewright/saves" -name '*.autosave' 2>/dev/null | wc -l; }
at_key="node=Klucz score=12 inventory=1"

"$tool" encode "$root/tests/data/app/playthrough.ini" "$work/proba.mud"

# 1. Two moves, then SIGKILL: nothing runs on the way out.
start
wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Próba by Tester' | head -n 1) || true
[ -n "$wid" ] || { fail "the main window did not appear"; finish ""; }
sleep 1
xdotool windowfocus --sync "$wid"
xdotool key 1
xdotool key Up
state_seen "$at_key" || fail "keys 1 and Up did not reach the key's page"
sleep 0.3
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[ "$(autosaves)" = 1 ] || fail "the killed program left $(autosaves) autosaves"

# 2. Yes goes on at the key; replay and undo come back to it; SIGTERM ends the program.
start
if asked; then
  sleep 0.5
  xdotool key Return
  state_seen "$at_key" || fail "Yes did not bring the killed play-through back"
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Próba by Tester' | head -n 1)
  xdotool windowfocus --sync "$wid"
  xdotool key ctrl+p
  state_seen "node=Start score=0 inventory=0" || fail "Ctrl+P did not replay"
  xdotool key ctrl+z
  state_seen "$at_key" || fail "Ctrl+Z did not go back into the play-through that replay left"
  kill -s TERM "$pid"
  ended "SIGTERM mid-game"
else
  fail "no question after SIGKILL"
fi

# 3. SIGTERM while the question stands: the program ends and the play-through stays kept.
start
if asked; then
  kill -s TERM "$pid"
  ended "SIGTERM during the question"
  [ "$(autosaves)" = 1 ] || fail "SIGTERM during the question took the kept play-through"
else
  fail "no question after SIGTERM"
fi

# 4. And it is still there to go on from.
start
if asked; then
  sleep 0.5
  xdotool key Return
  state_seen "$at_key" || fail "the play-through kept through SIGTERM did not come back"
else
  fail "no question after SIGTERM during the question"
fi
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
pid=""

if [ "$failures" -ne 0 ]; then
  echo "stderr of the program:" >&2
  cat "$work/run.err" >&2 || true
fi
finish "xvfb killed resume: ok"
