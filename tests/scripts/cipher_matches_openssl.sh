#!/usr/bin/env bash
# The game-file envelope is plain two-key Triple-DES ECB over the text followed by its final
# block (data bytes, zeros, the count in byte 7): the openssl command line, given the key that
# `talewright-tool key` prints, must produce the same bytes as `talewright-tool encode`, and
# decipher them back.
# Usage: cipher_matches_openssl.sh TOOL [BUILD_DIR]
set -u
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
if ! command -v openssl >/dev/null; then
  skip "openssl command line not installed"
fi
make_work_dir
key=$("$tool" key)

for size in 0 1 7 8 9 15 16 17 40 1000; do
  plain=$work/plain-$size
  head -c "$size" /dev/urandom >"$plain"
  rest=$((size % 8))
  # The envelope's plain form, built by hand.
  cp "$plain" "$work/envelope-$size"
  head -c $((7 - rest)) /dev/zero >>"$work/envelope-$size"
  printf '%b' "\\00$rest" >>"$work/envelope-$size"

  openssl enc -des-ede-ecb -nopad -K "$key" -in "$work/envelope-$size" \
    -out "$work/openssl-$size.mud" || fail "openssl enc size $size"
  "$tool" encode "$plain" "$work/tool-$size.mud" || fail "encode size $size"
  cmp -s "$work/openssl-$size.mud" "$work/tool-$size.mud" || fail "encode differs from openssl at size $size"

  "$tool" decode "$work/openssl-$size.mud" "$work/back-$size" || fail "decode size $size"
  cmp -s "$plain" "$work/back-$size" || fail "decode of openssl output differs at size $size"
done

finish "cipher matches openssl: all passed"
