#!/usr/bin/env bash
# Skin archives for the engine's loader tests, made with zip:
#   skin_with_keys.ski   one stored skin.ski with a section and two keys
#   skin_without_member.ski   an archive whose only member is not skin.ski
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[Main]\r\nWidth=640\r\nHeight=480\r\n' > "$work/skin.ski"
printf 'not a skin\r\n' > "$work/other.txt"
touch -t 202401010000 "$work/skin.ski" "$work/other.txt"
rm -f skin_with_keys.ski skin_without_member.ski
(cd "$work" && TZ=UTC zip -X -q -0 skin_with_keys.ski skin.ski && TZ=UTC zip -X -q skin_without_member.ski other.txt)
mv "$work/skin_with_keys.ski" "$work/skin_without_member.ski" .
