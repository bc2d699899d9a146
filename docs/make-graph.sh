#!/usr/bin/env bash
# Draws the demo game's node graph into docs/demo-graph.svg with `talewright-tool graph`
# (Graphviz's dot must be installed).
# Usage: docs/make-graph.sh [TOOL_PATH]   (default: build/tools/talewright-tool)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/tools/talewright-tool}
if [ ! -x "$tool" ]; then
  echo "make-graph.sh: no talewright-tool at $tool; build it first or pass its path" >&2
  exit 2
fi
out=$root/docs/demo-graph.svg
"$tool" graph --format svg "$root/demo/demo.ini" >"$out.tmp"
mv "$out.tmp" "$out"
echo "wrote $out"
