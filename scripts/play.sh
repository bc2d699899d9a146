#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo game: in the main window when a display
# exists, otherwise in the terminal (type the commands that the tool lists; `quit` ends).
# TW_PLAY_NO_BUILD=1 skips the install and build steps, TW_BUILD_DIR picks the build directory
# (default build/); further arguments go to `talewright-tool play` (e.g. --script FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TW_BUILD_DIR:-build}
if [ -z "${TW_PLAY_NO_BUILD:-}" ]; then
  ./scripts/build.sh >&2
fi
game=demo/demo.mud
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$build_dir/src/app/talewright" ]; then
  exec "$build_dir/src/app/talewright" "$game"
fi
if [ -x "$build_dir/src/app/talewright" ]; then
  echo "No display found: playing the demo in the terminal." >&2
fi
exec "$build_dir/tools/talewright-tool" play "$game" "$@"
