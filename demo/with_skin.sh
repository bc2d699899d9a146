#!/usr/bin/env bash
# Writes OUTPUT: the game source INPUT with `Skin=SKIN` added as the first key of its Projekt
# section, so that the second variant of the demo shares every node with the first. The bytes
# (Windows-1250, CR LF) pass through unchanged.
# Usage: with_skin.sh INPUT OUTPUT SKIN
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: with_skin.sh INPUT OUTPUT SKIN" >&2; exit 2; }
grep -q $'^\\[Projekt\\]\r$' "$1" || { echo "$1 has no [Projekt] line" >&2; exit 1; }
SKIN=$3 LC_ALL=C awk '{ print } $0 == "[Projekt]\r" { printf "Skin=%s\r\n", ENVIRON["SKIN"] }' \
  "$1" > "$2.tmp"
mv "$2.tmp" "$2"
