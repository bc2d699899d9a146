#!/usr/bin/env bash
# Eight places of the demo in both its skins, photographed in the desktop program on an Xvfb
# display of its own and in the exported page in headless Chromium, and compared pixel by pixel
# (web/tests/browser-screenshots.mjs): browser-screenshots.sh TOOL WEB_BUILD_DIR BUILD_DIR
set -euo pipefail
# shellcheck source=../scripts/lib/prelude.sh
source "$(dirname "$0")/../scripts/lib/prelude.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
program="$3/src/app/talewright"
[ -x "$program" ] || skip "$program is not built"
for command in node emcc xdotool import convert identify; do
  command -v "$command" >/dev/null || skip "$command is missing"
done
for file in demo.mud demo-jesien.mud; do
  [ -f "$root/demo/$file" ] || { echo "FAIL: demo/$file is not built" >&2; exit 1; }
done
make_work_dir
use_own_display 1024x768
node "$root/web/tests/browser-screenshots.mjs" "$2/src/web" "$1" "$program" "$root/demo"
