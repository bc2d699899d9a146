#!/usr/bin/env bash
# The exported demo played to each of its endings by keys and by clicks in headless Chromium
# (web/tests/browser-play.mjs): browser-play.sh TOOL WEB_BUILD_DIR
set -euo pipefail
# shellcheck source=../scripts/lib/prelude.sh
source "$(dirname "$0")/../scripts/lib/prelude.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v node >/dev/null || skip "node is missing"
command -v emcc >/dev/null || skip "emscripten is missing"
make_work_dir
exec node "$root/web/tests/browser-play.mjs" "$2/src/web" "$1" "$root/demo/demo.mud" \
  "$root/tests/golden"
