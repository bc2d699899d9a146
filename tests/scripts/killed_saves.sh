#!/usr/bin/env bash
# Saves killed midway leave their temporary files (".NAME.save.tmpPID-N") in the saves folder;
# the next save into that folder removes them, and the save it writes reads back. Two players
# saving at once keep each other's temporary files.
# Usage: killed_saves.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
make_work_dir
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
cd "$work"
"$tool" encode "$root/tests/data/app/playthrough.ini" game.mud
saves=$XDG_DATA_HOME/talewright/saves

# Saves one after the other (each synced to the disk), killed at a random moment, until a kill
# has landed inside a save. (Each run's first save clears what the runs before left.)
for _ in $(seq 2000); do echo save; done >loop.txt
stale() { find "$saves" -name '.*.tmp*' 2>/dev/null | wc -l; }
for _ in $(seq 100); do
  "$tool" play game.mud --script loop.txt >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 20 + 5))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$(stale)" -eq 0 ] || break
done
left=$(stale)
[ "$left" -gt 0 ] || skip "no kill landed inside a save on this machine"

printf 'save\nrestore\n' >once.txt
"$tool" play game.mud --script once.txt >once.out 2>once.err || fail "the save ended with $?"
[ "$(stale)" -eq 0 ] || fail "temporary files of killed saves stayed: $(ls -A "$saves")"
[ ! -s once.err ] || fail "the save did not read back: $(cat once.err)"

# Two players saving at the same time: neither takes the other's temporary file for a killed
# save's, so every save of both succeeds.
head -n 200 loop.txt >both.txt
"$tool" play game.mud --script both.txt >/dev/null 2>first.err &
first=$!
"$tool" play game.mud --script both.txt >/dev/null 2>second.err || fail "the second player failed"
wait "$first" || fail "the first player failed"
if [ -s first.err ] || [ -s second.err ]; then
  fail "a save failed beside another player's: $(cat first.err second.err)"
fi

finish "$left temporary files of killed saves removed by the next save"
