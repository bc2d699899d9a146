#!/usr/bin/env bash
# Redraws the default skin archive zazud.ski with the generator tools/gen-default-skin: the
# artwork is drawn by code, packed by the program's own skin archive writer, and the archive
# is written here. Usage: ./make-zazud.sh [BUILD_DIR] (default: build-zazud beside this tree).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build-zazud}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target gen-default-skin
QT_QPA_PLATFORM=offscreen "$build/tools/gen-default-skin/gen-default-skin" "$here/zazud.ski"
