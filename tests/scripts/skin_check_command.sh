#!/usr/bin/env bash
# talewright-tool skin-check on the built-in default skin archive, on plain skin files and on
# an archive made by Info-ZIP: every key with its value or default, the pictures described,
# the first colour error (exit 1) and keys that nothing reads.
# Usage: skin_check_command.sh TOOL [BUILD_DIR]
set -u
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
make_work_dir
expect_line() {  # OUTPUT-FILE PATTERN (fixed text)
  grep -qF -- "$2" "$1" || fail "$(basename "$1"): missing line with '$2'"
}

# The default skin: all its values and pictures, no error.
"$tool" skin-check "$root/resources/zazud.ski" >"$work/default.out" ||
  fail "default skin: nonzero exit"
expect_line "$work/default.out" "Skin/Maska               Window mask = BMP 685x381, 1 bit"
expect_line "$work/default.out" "Window background = JPEG 685x381, progressive"
expect_line "$work/default.out" "PC1/Color                PC1 colour = 0xE7E1D4 from '\$00E7E1D4'"
expect_line "$work/default.out" "PMenu/MP1                BMenu normal picture = JPEG 34x34, progressive"
expect_line "$work/default.out" "Pl/T                     BL top = 42"
expect_line "$work/default.out" "PUwaga/MP1               BUwaga icon picture = JPEG 21x19, progressive"
expect_line "$work/default.out" "LB/FName                 LP font name = 'Verdana'"
grep -q "not read\|colour error" "$work/default.out" && fail "default skin: unread keys or error"
[ "$(wc -l <"$work/default.out")" -eq 118 ] || fail "default skin: $(wc -l <"$work/default.out") lines, not 118"

# A plain skin file: defaults, an unparsable integer, a misspelled key, a stopping colour.
printf "[pc1]\r\nT=abc\r\nW=\$20\r\nColour=clRed\r\n[OP1]\r\nFlat=yes\r\nColor=\r\n" >"$work/stop.ski"
"$tool" skin-check "$work/stop.ski" >"$work/stop.out"
[ $? -eq 1 ] || fail "colour error: exit is not 1"
expect_line "$work/stop.out" "Skin/W         (default) Window width = 623"
expect_line "$work/stop.out" "PC1/T                    PC1 top = 144 (default: 'abc' is no integer)"
expect_line "$work/stop.out" "PC1/W                    PC1 height = 32"
expect_line "$work/stop.out" "OP1/Flat                 Op1 flat = false (default: 'yes' is no integer)"
expect_line "$work/stop.out" "colour error at OP1/Color: '' is not a valid integer value"
grep -q "OP1/FColor" "$work/stop.out" && fail "listing goes on after the colour error"

printf '[PC1]\r\nColour=clRed\r\n[Pmenu]\r\nMP1=FFD8FFE000\r\n' >"$work/unread.ski"
"$tool" skin-check "$work/unread.ski" >"$work/unread.out" || fail "unread: nonzero exit"
expect_line "$work/unread.out" "not read: PC1/Colour"
expect_line "$work/unread.out" "PMenu/MP1                BMenu normal picture = 5 bytes, no JPEG: built-in BUTME"
expect_line "$work/unread.out" "PUwaga/MP1     (default) BUwaga icon picture = built-in BUTUWAGA"

# An archive made by Info-ZIP around the plain file reads the same.
if command -v zip >/dev/null; then
  cp "$work/unread.ski" "$work/skin.ski"
  (cd "$work" && zip -q -X packed.zip skin.ski)
  "$tool" skin-check "$work/packed.zip" >"$work/packed.out"
  cmp -s "$work/unread.out" "$work/packed.out" || fail "archive and plain file differ"
fi

# A file that is not there.
"$tool" skin-check "$work/missing.ski" 2>"$work/missing.err" && fail "missing file: exit 0"
expect_line "$work/missing.err" "Cannot open file"

finish "skin-check: all checks passed"
