#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo game: in the main window when a display
# exists, otherwise in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >&2
game=demo/demo.mud
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/src/app/talewright ]; then
  exec build/src/app/talewright "$game"
fi
if [ -x build/src/app/talewright ]; then
  echo "No display found: playing the demo in the terminal." >&2
fi
exec build/tools/talewright-tool play "$game"
