#!/usr/bin/env bash
# Saves that the real tool cannot write say why, in Polish, with the file's path: a full disk
# and a read-only one (small file systems mounted in a user namespace of this script's own),
# and a file-size limit. Nothing is shown as saved and no temporary file stays behind.
# Usage: save_failures.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  skip "no user namespaces here to mount a small file system in"
fi
make_work_dir
mkdir -m 700 "$work/run" "$work/disk"
cd "$work"

printf '[Projekt]\r\nNazwa=Gra\r\n[Start]\r\nTyp=S\r\nOC=1\r\nO_0=Pole.\r\n' >game.ini
"$tool" encode game.ini game.mud
printf 'save\n' >moves.txt

# expect_report NAME OUT ERR REPORT: the run reported REPORT (a pattern of grep -E for the
# whole line after "[error] ") and showed nothing as saved.
expect_report() {
  if ! grep -qxE "\[error\] $4" "$3"; then
    fail "$1: expected \"[error] $4\", got: $(cat "$3")"
  fi
  if grep -qF 'Zapisano' "$2"; then
    fail "$1: shown as saved"
  fi
}

# In a namespace of its own, a 64 KiB file system at disk/ holds the data folder; SETUP runs
# there first (as the namespace's root, the files it makes are still the user's).
# play_on_small_disk NAME SETUP
play_on_small_disk() {
  # shellcheck disable=SC2016  # the namespace's own shell expands them
  unshare --user --map-root-user --mount bash -c '
    set -e
    mount -t tmpfs -o size=64k,mode=700 tmpfs disk
    mkdir -p -m 700 disk/data/talewright/saves
    eval "$1"
    XDG_DATA_HOME="$PWD/disk/data" XDG_RUNTIME_DIR="$PWD/run" TMPDIR="$PWD/run" \
      "$2" play game.mud --script moves.txt >"$3.out" 2>"$3.err" || true
    ls -A disk/data/talewright/saves >"$3.left"
  ' bash "$2" "$tool" "$1"
  if [ -s "$1.left" ]; then
    fail "$1: left in the saves folder: $(cat "$1.left")"
  fi
}

# The slot of a game: its name, then a digest of its path.
slot="$work/disk/data/talewright/saves/game-[0-9a-f]{16}\.save"
play_on_small_disk disk_full 'head -c 1M /dev/zero >disk/fill 2>/dev/null || true'
expect_report disk_full disk_full.out disk_full.err \
  "Nie można zapisać pliku \"$slot\": brak miejsca na dysku\."

play_on_small_disk read_only 'mount -o remount,ro disk'
expect_report read_only read_only.out read_only.err \
  "Nie można zapisać pliku \"$slot\": dysk jest tylko do odczytu\."

# Under a file-size limit the write fails (SIGXFSZ ignored, as by a program that reports it).
# The limit holds for every file the run writes, so its output goes through a pipe.
mkdir -p data
(trap '' XFSZ; ulimit -f 0
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/run" \
    "$tool" play game.mud --script moves.txt 2>&1 || true) | cat >too_large.out
expect_report too_large too_large.out too_large.out \
  "Nie można zapisać pliku \"$work/data/talewright/saves/game-[0-9a-f]{16}\.save\": plik byłby za duży\."
if [ -n "$(ls -A data/talewright/saves)" ]; then
  fail "too_large: left in the saves folder: $(ls -A data/talewright/saves)"
fi

finish "save failures say why"
