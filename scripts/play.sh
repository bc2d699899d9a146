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
program="$build_dir/src/app/talewright"

# A display counts only when a client can reach it: a stale DISPLAY (an SSH session without
# forwarding, a stopped X server) falls back to the terminal too.
display_reachable() {
  if [ -n "${DISPLAY:-}" ]; then
    xdotool getdisplaygeometry >/dev/null 2>&1
  else
    [ -n "${WAYLAND_DISPLAY:-}" ]
  fi
}

if [ -x "$program" ] && display_reachable; then
  exec "$program" "$game"
fi
echo "No display found: playing the demo in the terminal." >&2
exec "$build_dir/tools/talewright-tool" play "$game" "$@"
