#!/usr/bin/env bash
# The real tool against files a hostile game brings: a FIFO as the game, /dev/zero or a FIFO
# as its skin, a sparse 1 GiB game. Each ends at once with a message naming the file; nothing
# waits on a FIFO or reads an endless device (each run has 20 s before it counts as hung).
# Usage: hostile_files.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
make_work_dir
mkdir -m 700 "$work/run"
cd "$work"

mkfifo pipe.mud pipe.ski
truncate -s 1G giant.mud
printf '[Projekt]\r\nSkin=/dev/zero\r\n[Start]\r\nTyp=E\r\n' > zero.ini
printf '[Projekt]\r\nSkin=pipe.ski\r\n[Start]\r\nTyp=E\r\n' > fifo_skin.ini
"$tool" encode zero.ini zero.mud
"$tool" encode fifo_skin.ini fifo_skin.mud
: > moves.txt

expect_error() {  # expect_error NAME GAME MESSAGE
  local status=0
  XDG_RUNTIME_DIR="$work/run" timeout 20 "$tool" play "$2" --script moves.txt \
    > "$1.out" 2> "$1.err" || status=$?
  if [ "$status" -eq 124 ]; then
    fail "$1: the tool hung"
  elif ! grep -qxF "[error] $3" "$1.err"; then
    fail "$1: expected \"[error] $3\", got: $(cat "$1.err")"
  fi
}
expect_error game_is_a_fifo pipe.mud "Cannot open file \"$work/pipe.mud\". It is not a regular file."
# ")" sorts below ".", so the report adds no full stop to this one.
expect_error game_of_one_gib giant.mud "File \"$work/giant.mud\" is too large (1024 MiB; at most 64 MiB)"
expect_error skin_is_dev_zero zero.mud "Cannot open file \"/dev/zero\". It is not a regular file."
expect_error skin_is_a_fifo fifo_skin.mud "Cannot open file \"pipe.ski\". It is not a regular file."

# The author's commands refuse the same files the same way.
status=0
timeout 20 "$tool" check pipe.mud > check.out 2> check.err || status=$?
if [ "$status" -eq 124 ]; then
  fail "check: the tool hung"
elif ! grep -qF 'Cannot open file "pipe.mud". It is not a regular file.' check.err; then
  fail "check: unexpected: $(cat check.err)"
fi
finish "hostile files refused"
