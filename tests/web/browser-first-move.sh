#!/usr/bin/env bash
# The first move of the demo played in headless Chromium by the engine built for the browser
# (web/tests/browser-first-move.mjs): browser-first-move.sh TOOL WEB_BUILD_DIR
set -euo pipefail
# shellcheck source=../scripts/lib/prelude.sh
source "$(dirname "$0")/../scripts/lib/prelude.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v node >/dev/null || skip "node is missing"
command -v emcc >/dev/null || skip "emscripten is missing"
exec node "$root/web/tests/browser-first-move.mjs" "$2/src/web" "$1" "$root/demo/demo.mud"
