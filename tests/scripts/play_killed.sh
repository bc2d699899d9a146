#!/usr/bin/env bash
# `talewright-tool play` in a terminal (a pty) keeps the play-through after every move: killed
# with SIGKILL after two moves, it offers them when the game is played again, and Yes goes on
# from there. SIGTERM and SIGINT end it as quit does (status 128 + the signal), also while it
# asks that question, whose unanswered No then leaves the kept play-through where it was.
# Usage: play_killed.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v script >/dev/null || skip "script (util-linux) is missing: no pty to play in"

make_work_dir  # XDG_DATA_HOME is $work/data from here on
mkdir -m 700 "$work/run"
"$tool" encode "$root/tests/data/app/playthrough.ini" "$work/proba.mud"
autosaves() { find "$work/data/talewright/saves" -name '*.autosave' 2>/dev/null | wc -l; }

pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null'
# start: the tool in a pty of its own (so that it plays interactively), its input from a FIFO
# held open on fd 3, its output in $work/out.txt, its pid in $pid; script's pid in $pty_pid
# (script -e ends with the tool's status).
start() {
  rm -f "$work/in" "$work/pid"
  mkfifo "$work/in"
  : >"$work/out.txt"
  # shellcheck disable=SC2016  # expanded by the shell inside the pty
  XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/run" TOOL="$tool" GAME="$work/proba.mud" \
    PIDFILE="$work/pid" script -qfec 'echo $$ >"$PIDFILE"; exec "$TOOL" play "$GAME"' /dev/null \
    <"$work/in" >"$work/out.txt" 2>&1 &
  pty_pid=$!
  exec 3>"$work/in"
  for _ in $(seq 100); do
    [ -s "$work/pid" ] && break
    sleep 0.05
  done
  pid=$(cat "$work/pid")
}
seen() {  # seen TEXT: the output shows TEXT within a few seconds
  for _ in $(seq 100); do
    grep -qF "$1" "$work/out.txt" && return 0
    sleep 0.05
  done
  return 1
}
stopped() {  # stopped NAME STATUS: the tool ends by itself with STATUS, as quit ends it
  local status=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the tool did not end"
    kill -9 "$pid"
  fi
  exec 3>&-
  wait "$pty_pid" || status=$?
  pid=""
  [ "$status" = "$2" ] || fail "$1: ended with status $status, not $2"
  grep -q "^score: " "$work/out.txt" || fail "$1: no summary as quit prints it"
}
question='[question] Czy chcesz wrócić do gry "Próba" tam, gdzie ją przerwano?'

# 1. Two moves, then SIGKILL: nothing runs on the way out, yet the moves are kept.
start
seen '> ' || fail "no prompt"
printf '1\n' >&3
seen 'Sień.' || fail "move 1 not shown"
printf 'up\n' >&3
seen 'Leży tu klucz.' || fail "move up not shown"
sleep 0.2
kill -9 "$pid"
exec 3>&-
wait || true
pid=""
[ "$(autosaves)" = 1 ] || fail "the killed play left $(autosaves) autosaves"

# 2. Played again: the question; Yes goes on at the key, score 12, the key held.
start
seen "$question" || fail "no question after the kill: $(cat "$work/out.txt")"
printf 'yes\nquit\n' >&3
stopped "quit" 0
grep -q "^\(> \)*node: Klucz" "$work/out.txt" || fail "Yes did not go on at the key"
grep -q '^score: 12' "$work/out.txt" || fail "Yes did not bring the score back"
grep -q '^inventory: Klucz' "$work/out.txt" || fail "Yes did not bring the key back"

# 3. SIGTERM and SIGINT while the question stands: the tool ends with 128 + the signal, and
# the play-through is still kept for the next time.
for signal in TERM:143 INT:130; do
  start
  seen "$question" || fail "${signal%:*}: no question"
  kill -s "${signal%:*}" "$pid"
  stopped "${signal%:*}" "${signal#*:}"
  [ "$(autosaves)" = 1 ] || fail "${signal%:*} during the question took the kept play-through"
done

# 4. SIGTERM mid-game: ended as quit ends it, the status telling the signal; then goes on.
start
seen "$question" || fail "no question"
printf 'yes\nok\n' >&3
seen 'Zamknięte drzwi.' || fail "the key's page did not lead on"
sleep 0.2
kill -s TERM "$pid"
stopped "TERM mid-game" 143
start
seen "$question" || fail "no question after SIGTERM"
printf 'yes\nquit\n' >&3
stopped "quit" 0
grep -q "^\(> \)*node: Drzwi" "$work/out.txt" || fail "SIGTERM lost the last move"

finish "killed play goes on: ok"
