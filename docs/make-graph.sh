#!/usr/bin/env bash
# Draws the demo game's node graph with `talewright-tool graph`: OUT_DIR/demo-graph.dot, the
# tool's DOT text, and OUT_DIR/demo-graph.svg, drawn from that text by Graphviz's dot. The build
# runs it into build/demo/ (without the SVG where dot is missing). Run with no OUT_DIR, it
# refreshes the copies in docs/ that the README shows; the test script.demo_graph fails while
# they differ from what the build draws.
# Usage: docs/make-graph.sh [TOOL_PATH [OUT_DIR]]   (defaults: build/tools/talewright-tool, docs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/tools/talewright-tool}
out=${2:-$root/docs}
if [ ! -x "$tool" ]; then
  echo "make-graph.sh: no talewright-tool at $tool; build it first or pass its path" >&2
  exit 2
fi

"$tool" graph --format dot "$root/demo/demo.ini" >"$out/demo-graph.dot.tmp"
mv "$out/demo-graph.dot.tmp" "$out/demo-graph.dot"
if command -v dot >/dev/null; then
  dot -Tsvg "$out/demo-graph.dot" >"$out/demo-graph.svg.tmp"
  mv "$out/demo-graph.svg.tmp" "$out/demo-graph.svg"
  echo "wrote $out/demo-graph.dot and demo-graph.svg"
elif [ -z "${2:-}" ]; then
  echo "make-graph.sh: Graphviz's dot is missing; the picture docs/demo-graph.svg needs it" >&2
  exit 1
else
  echo "wrote $out/demo-graph.dot; Graphviz's dot is missing, so no demo-graph.svg"
fi
