#!/usr/bin/env bash
# skin-pack and skin-unpack: round trips through each other and through Info-ZIP unzip, and the
# exit codes and messages for archives the player cannot or will not read.
# Usage: skin_archive_commands.sh TOOL_PATH BUILD_DIR
set -uo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../data/zip
password=wrzosiwrzosykwitnielatemy
make_work_dir
passes=0

check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
  else
    fail "$name"
  fi
}

run() {  # run ARGS...: sets status, out (file) and err (text)
  "$tool" "$@" >"$work/out" 2>"$work/err"
  status=$?
  err=$(cat "$work/err")
}

skin=$data/skin_source.txt

# skin-pack, encrypted by default: the tool and unzip -P both get the skin back.
run skin-pack "$skin" "$work/packed.ski"
check "pack exits 0" test "$status" -eq 0
run skin-unpack "$work/packed.ski"
check "unpack of packed archive exits 0" test "$status" -eq 0
check "unpack to stdout gives the skin back" cmp -s "$work/out" "$skin"
run skin-unpack "$work/packed.ski" "$work/unpacked.txt"
check "unpack to a file gives the skin back" cmp -s "$work/unpacked.txt" "$skin"
check "unpack to a file prints nothing" test ! -s "$work/out"
check "unzip with the password extracts it" \
  bash -c "unzip -p -P '$password' '$work/packed.ski' skin.ski | cmp -s - '$skin'"
check "unzip tests the packed archive clean" unzip -qq -t -P "$password" "$work/packed.ski"
check "unzip without the password gets nothing" \
  bash -c "! unzip -p -P wrong '$work/packed.ski' skin.ski 2>/dev/null | grep -q ."

# --plain: no encryption; unzip needs no password.
run skin-pack "$skin" "$work/plain.ski" --plain
check "plain pack exits 0" test "$status" -eq 0
check "unzip extracts the plain archive without a password" \
  bash -c "unzip -p '$work/plain.ski' skin.ski | cmp -s - '$skin'"
run skin-unpack "$work/plain.ski"
check "plain archive round trips" cmp -s "$work/out" "$skin"

# An archive zip made with the password.
run skin-unpack "$data/encrypted.ski"
check "zip -P archive unpacks" cmp -s "$work/out" "$skin"

# Silent failures: exit 0, nothing on stdout (what the player reads), a note on stderr.
run skin-unpack "$data/wrong_password.ski"
check "wrong password exits 0" test "$status" -eq 0
check "wrong password prints no skin" test ! -s "$work/out"
check "wrong password is noted" grep -q "^note: skin.ski could not be extracted: Wrong password" "$work/err"
run skin-unpack "$data/deflate64_version20.ski"
check "unsupported method exits 0" test "$status" -eq 0
check "unsupported method is noted" \
  grep -q "unsupported compression method" "$work/err"
run skin-unpack "$data/under_directory.ski"
check "missing member exits 0" test "$status" -eq 0
check "missing member prints no skin" test ! -s "$work/out"
check "missing member is noted" grep -q "^note:.*skin.ski" "$work/err"

# Failures: the error text with its full stop on stderr, exit 1.
run skin-unpack "$data/text_file.ski"
check "text file exits 1" test "$status" -eq 1
check "text file message" test "$err" = "Invalid file - not a PKZip file."
run skin-unpack "$work/does-not-exist.ski"
check "missing archive exits 1" test "$status" -eq 1
run skin-pack "$work/does-not-exist.txt" "$work/x.ski"
check "missing skin file exits 1" test "$status" -eq 1

# Usage errors: exit 2.
for args in "skin-unpack" "skin-unpack a b c" "skin-pack $skin" "skin-pack $skin $work/y.ski --bogus"; do
  # shellcheck disable=SC2086  # each row is split into the arguments it stands for
  run $args
  check "usage '$args' exits 2" test "$status" -eq 2
done

finish "skin archive commands: $passes checks passed"
