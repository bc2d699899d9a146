#!/usr/bin/env bash
# The web page and engine installed with the tool: `cmake --install` puts the browser build's
# page files (scripts/build-web.sh) in the tool's data folder, where the installed tool's
# export-web finds them without --engine. A tool with no web engine beside it (a copy on its
# own, as from a build without emscripten) says that the web engine is not installed, and
# writes nothing.
# Usage: install_web.sh TOOL BUILD_DIR (the build is already done).
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
build=${2:?usage: install_web.sh TOOL BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$root/demo/demo.mud" ] || { echo "FAIL: demo/demo.mud is not built" >&2; exit 1; }
make_work_dir
export TMPDIR=$work
pages=(index.html talewright-page.js talewright-page.css talewright-engine.js talewright-engine.wasm)
web_build=$(sed -n 's/^TW_WEB_BUILD_DIR:PATH=//p' "$build/CMakeCache.txt")/src/web

# The tool alone, away from any build or install: no web engine, said so, nothing written.
mkdir "$work/alone"
cp "$tool" "$work/alone/"
if "$work/alone/talewright-tool" export-web "$root/demo/demo.mud" "$work/alone-web" >"$work/alone.out" 2>&1; then
  fail "a tool without the web engine exported"
fi
grep -q "The web engine is not installed" "$work/alone.out" ||
  fail "a tool without the web engine says: $(cat "$work/alone.out")"
[ ! -e "$work/alone-web" ] || fail "a tool without the web engine wrote $work/alone-web"

if [ ! -f "$web_build/talewright-engine.js" ]; then
  finish "the web engine is not built here: a tool without it says so"
  exit 0
fi
prefix=$work/prefix
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >/dev/null
for file in "${pages[@]}"; do
  cmp -s "$web_build/$file" "$prefix/share/talewright/web/$file" ||
    fail "share/talewright/web/$file is not the built one"
done
"$prefix/bin/talewright-tool" export-web "$root/demo/demo.mud" "$work/installed-web" >/dev/null 2>&1 ||
  fail "the installed tool does not export without --engine"
for file in "${pages[@]}"; do
  cmp -s "$web_build/$file" "$work/installed-web/$file" || fail "the installed tool's export has another $file"
done
finish "the web engine installed with the tool, and found by it; a tool without it says so"
