#!/usr/bin/env bash
# Makes the placeholder default skin archive: one empty skin.ski member, so that a game
# without a skin of its own gets the skin schema's defaults. -X leaves out extra fields and
# the fixed time stamp keeps the archive's bytes the same on every run.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/skin.ski"
touch -t 200306171403.52 "$work/skin.ski"
rm -f zazud.ski
(cd "$work" && TZ=UTC zip -X -q zazud.ski skin.ski)
mv "$work/zazud.ski" zazud.ski
