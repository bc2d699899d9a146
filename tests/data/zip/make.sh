#!/usr/bin/env bash
# Rebuilds the skin archive fixtures with Info-ZIP zip, zipnote and 7-Zip; the few archives no
# tool will write (duplicate names, a lying entry count, a zip bomb) are patched with Python.
# Run from anywhere: ./make.sh. Needs zip, zipnote, 7z, python3.
set -euo pipefail
cd "$(dirname "$0")"
PASSWORD=wrzosiwrzosykwitnielatemy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The member content: a small skin file, repetitive enough for Deflate to shrink it.
{
  printf '[Okno]\r\nSzerokosc=640\r\nWysokosc=480\r\n'
  for i in $(seq 1 40); do printf 'Przycisk%d=%d,%d,32,32\r\n' "$i" "$((i * 7))" "$((i * 3))"; done
} >skin_source.txt
cp skin_source.txt "$work/skin.ski"
# A fixed time keeps the archives the same from run to run.
touch -t 200306171403.52 "$work/skin.ski"

rm -f ./*.ski
(
  cd "$work"
  zip -q -X deflated.ski skin.ski
  zip -q -X -0 stored.ski skin.ski
  # Info-ZIP always writes encrypted members with a data descriptor (flag bit 3); 7-Zip does
  # not, so its archive has the check byte from the CRC.
  zip -q -X -P "$PASSWORD" encrypted.ski skin.ski
  7z a -tzip -p"$PASSWORD" -mem=ZipCrypto -bso0 -bsp0 encrypted_crc_check.ski skin.ski
  zip -q -X -0 -P "$PASSWORD" encrypted_stored.ski skin.ski
  zip -q -X -P another-password wrong_password.ski skin.ski
  # Streamed in and out: zip cannot seek back, so it writes a data descriptor (flag bit 3) and
  # the encryption check byte comes from the modification time. The member is named "-".
  # -fz- keeps zip from marking the unknown-size member as Zip64 (version 45).
  zip -q -X -fz- -P "$PASSWORD" - - <skin.ski >streamed_encrypted.ski
  printf '@ -\n@=skin.ski\n' | zipnote -w streamed_encrypted.ski
  mkdir -p skins UPPER
  cp -p skin.ski skins/skin.ski
  zip -q -X under_directory.ski skins/skin.ski
  cp -p skin.ski UPPER/SKIN.SKI
  (cd UPPER && zip -q -X ../upper_case_name.ski SKIN.SKI)
  # A member path of 264 bytes, one over what the directory handles, beside skin.ski.
  long_dir=$(printf 'd%.0s' $(seq 1 200))
  mkdir -p "$long_dir"
  cp -p skin.ski "$long_dir/$(printf 'n%.0s' $(seq 1 63))"
  zip -q -X long_name.ski "$long_dir"/* skin.ski
  cp -p skin.ski other.ini
  zip -q -X no_skin_member.ski other.ini
  7z a -tzip -mm=Deflate64 -bso0 -bsp0 deflate64.ski skin.ski
)
cp "$work"/*.ski .
rm -f skin.ski

printf 'This is a plain text file, not an archive.\r\n' >text_file.ski

python3 - "$work" <<'PY'
import struct, sys, zipfile, zlib

work = sys.argv[1]
source = open("skin_source.txt", "rb").read()

# Two records named skin.ski; the later one holds different text.
import warnings
with zipfile.ZipFile("duplicate_names.ski", "w", zipfile.ZIP_DEFLATED) as z:
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for text in (b"[Okno]\r\nWersja=pierwsza\r\n", b"[Okno]\r\nWersja=druga\r\n"):
            info = zipfile.ZipInfo("skin.ski", (2003, 6, 17, 14, 3, 52))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)

# Like the default skin archive: the end record claims 2 entries and 25 bytes follow it.
data = bytearray(open("deflated.ski", "rb").read())
eocd = data.rfind(b"PK\x05\x06")
struct.pack_into("<H", data, eocd + 10, 2)
data += b"trailing bytes, 25 long.\n"
open("trailing_bytes_wrong_count.ski", "wb").write(data)

# 7-Zip's Deflate64 member claims version 2.1; with 2.0 it reaches the method check.
data = bytearray(open("deflate64.ski", "rb").read())
cd = data.find(b"PK\x01\x02")
struct.pack_into("<H", data, 4, 20)
struct.pack_into("<H", data, cd + 6, 20)
open("deflate64_version20.ski", "wb").write(data)

# A zip bomb: 8 MiB of zeros whose records declare 1000 bytes.
bomb_size = 8 * 1024 * 1024
declared = 1000
with zipfile.ZipFile("zip_bomb.ski", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    info = zipfile.ZipInfo("skin.ski", (2003, 6, 17, 14, 3, 52))
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, bytes(bomb_size))
data = bytearray(open("zip_bomb.ski", "rb").read())
crc = zlib.crc32(bytes(declared))
struct.pack_into("<I", data, 22, declared)  # local header's uncompressed size
cd = data.find(b"PK\x01\x02")
struct.pack_into("<I", data, cd + 24, declared)
# The CRC of the first 1000 output bytes, so the capped output passes the check.
struct.pack_into("<I", data, 14, crc)
struct.pack_into("<I", data, cd + 16, crc)
open("zip_bomb.ski", "wb").write(data)
PY
ls -l ./*.ski
