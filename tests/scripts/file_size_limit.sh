#!/usr/bin/env bash
# The tool and the player under a file-size limit of 0 (`ulimit -f 0`), as a user or a service
# manager may set it: each loads a game without a skin of its own (writing the default skin out
# fails, and the skin is used from memory), shows its first node, and reports the writes that
# fail (a save, a screenshot) instead of being ended by the kernel's SIGXFSZ. Nothing is left
# behind in the private temporary folder, and an earlier save stays as it was.
# Usage: file_size_limit.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
program=$2/src/app/talewright
root=$(cd "$(dirname "$0")/../.." && pwd)
make_work_dir
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work"
cd "$work"
"$tool" encode "$root/tests/data/app/playthrough.ini" game.mud

# run_limited NAME COMMAND...: COMMAND under `ulimit -f 0`, its standard output and error
# carried by pipes (which no file-size limit covers) into NAME.out and NAME.err; sets $status.
run_limited() {
  local name=$1 out_reader err_reader
  shift
  mkfifo "$name.out.pipe" "$name.err.pipe"
  cat "$name.out.pipe" >"$name.out" &
  out_reader=$!
  cat "$name.err.pipe" >"$name.err" &
  err_reader=$!
  status=0
  (ulimit -f 0 && exec timeout 60 "$@") >"$name.out.pipe" 2>"$name.err.pipe" || status=$?
  wait "$out_reader" "$err_reader"
}

# A save made without the limit, which the save under it must not harm.
echo save >save.txt
"$tool" play game.mud --script save.txt >/dev/null
saves=$XDG_DATA_HOME/talewright/saves
cp -r "$saves" saves.before
fresh_run_folder() { rm -rf run && mkdir -m 700 run; }
fresh_run_folder

run_limited tool "$tool" play game.mud --script save.txt
if [ "$status" -ne 0 ]; then
  fail "the tool ended with $status under the limit (153 is SIGXFSZ): $(cat tool.err)"
fi
grep -q 'Stoisz przed domem' tool.out || fail "the tool did not show the first node"
grep -q '^\[error\] Nie można zapisać pliku ".*\.save": plik byłby za duży\.$' tool.err ||
  fail "the failed save was not reported: $(cat tool.err)"
diff -r saves.before "$saves" >/dev/null || fail "the earlier save changed: $(ls -A "$saves")"
[ -z "$(ls -A run)" ] || fail "the tool left files in its temporary folder: $(ls -A run)"

if [ -x "$program" ]; then
  fresh_run_folder
  run_limited player env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TALEWRIGHT_MILESTONES=1 \
    "$program" --screenshot "$work/shot.png" game.mud
  # The screenshot cannot be written, which ends the run with 1 and says so.
  [ "$status" -eq 1 ] || fail "the player ended with $status, not 1 (153 is SIGXFSZ)"
  grep -q 'talewright-milestone: node-shown' player.err ||
    fail "the player did not show the game: $(cat player.err)"
  grep -qxF "talewright: cannot write $work/shot.png" player.err ||
    fail "the failed screenshot was not reported: $(cat player.err)"
  [ -z "$(ls -A run)" ] || fail "the player left files in its temporary folder: $(ls -A run)"
else
  echo "the player is not built: only the tool was tried"
fi
finish "the tool and the player survive a file-size limit"
