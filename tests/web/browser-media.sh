#!/usr/bin/env bash
# A game with a WMF and an EMF picture, MIDI music and an ADPCM wave, exported and played in
# headless Chromium (web/tests/browser-media.mjs): browser-media.sh TOOL WEB_BUILD_DIR
set -euo pipefail
# shellcheck source=../scripts/lib/prelude.sh
source "$(dirname "$0")/../scripts/lib/prelude.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
for program in node emcc sox soxi fluidsynth oggenc; do
  command -v "$program" >/dev/null || skip "$program is missing"
done
exec node "$root/web/tests/browser-media.mjs" "$2/src/web" "$1" "$root/tests/data/media"
