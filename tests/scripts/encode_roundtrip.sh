#!/usr/bin/env bash
# encode then decode gives back every input byte for byte (sizes 0..40, random bytes with NUL
# and bytes above 0x7F), through files and through standard input and output; a file too short
# for the envelope exits 1 with the error report text; wrong usage exits 2.
# Usage: encode_roundtrip.sh TOOL [BUILD_DIR]
set -u
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
make_work_dir

for size in $(seq 0 40); do
  plain=$work/plain-$size
  # Random bytes, with a NUL and a high byte forced in where there is room.
  head -c "$size" /dev/urandom >"$plain"
  if [ "$size" -ge 2 ]; then
    printf '\000\351' | dd of="$plain" bs=1 seek=$((size / 2)) conv=notrunc status=none
  fi
  "$tool" encode "$plain" "$work/game-$size.mud" || fail "encode size $size"
  expected_size=$(((size / 8 + 1) * 8))
  actual_size=$(stat -c %s "$work/game-$size.mud")
  [ "$actual_size" -eq "$expected_size" ] || fail "size $size enciphered to $actual_size bytes"
  "$tool" decode "$work/game-$size.mud" "$work/back-$size" || fail "decode size $size"
  cmp -s "$plain" "$work/back-$size" || fail "file round trip differs at size $size"

  # The same through standard streams: "-" as IN, OUT left out or "-".
  "$tool" encode - <"$plain" | "$tool" decode - - >"$work/piped-$size" || fail "pipe size $size"
  cmp -s "$plain" "$work/piped-$size" || fail "piped round trip differs at size $size"
done

# An input shorter than one block: exit 1 and the report text with its full stop.
printf 'abcde' >"$work/short.mud"
"$tool" decode "$work/short.mud" "$work/short-out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "5-byte game file exited $status, not 1"
grep -qx 'Invalid file format\.' "$work/err" || fail "5-byte game file message: $(cat "$work/err")"
[ ! -e "$work/short-out" ] || fail "failed decode created its output file"

# A missing input file: exit 1.
"$tool" decode "$work/no-such-file" 2>/dev/null
status=$?
[ "$status" -eq 1 ] || fail "missing input exited $status, not 1"

# Wrong usage: exit 2 with the usage line on standard error.
for args in "encode" "decode" "encode a b c" "key a b"; do
  # shellcheck disable=SC2086  # each row is split into the arguments it stands for
  "$tool" $args >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  grep -q '^usage: talewright-tool' "$work/err" || fail "'$args' printed no usage"
done
"$tool" encode --help >/dev/null || fail "encode --help failed"

# key: 32 lower-case hex digits and a newline; no argument is the built-in passphrase.
default_key=$("$tool" key)
[[ "$default_key" =~ ^[0-9a-f]{32}$ ]] || fail "key printed '$default_key'"
[ "$default_key" = "$("$tool" key wrzosiwrzosy)" ] || fail "default key is not the built-in one"
[ "$("$tool" key | wc -c)" -eq 33 ] || fail "key output is not 32 digits and a newline"
# "--" ends the options: "-h" after it is a passphrase like any other, not a call for help.
dash_key=$("$tool" key -- -h)
[[ "$dash_key" =~ ^[0-9a-f]{32}$ ]] || fail "key -- -h printed '$dash_key'"
[ "$dash_key" != "$default_key" ] || fail "key -- -h gave the built-in passphrase's key"
[ "$("$tool" key -- -x)" = "$("$tool" key -x)" ] || fail "key -- -x differs from key -x"
[ "$("$tool" key --)" = "$default_key" ] || fail "key -- is not the built-in passphrase's key"
"$tool" key -h | grep -q '^usage: talewright-tool key' || fail "key -h shows no help"

finish "encode/decode round trip: all passed"
