#!/usr/bin/env bash
# The README's picture of the demo's node graph is the demo's graph of today: the committed
# docs/demo-graph.dot equals the DOT text that the build draws from demo/demo.ini
# (BUILD_DIR/demo/demo-graph.dot), and the committed docs/demo-graph.svg shows exactly that
# text's nodes, edges and labels. The SVG is compared by what it shows, not byte for byte:
# Graphviz's versions and fonts place things differently, and the picture need not be redrawn
# on every machine.
# Usage: demo_graph.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
build=${2:?usage: demo_graph.sh TOOL BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
built=$build/demo/demo-graph.dot
dot_file=$root/docs/demo-graph.dot
svg_file=$root/docs/demo-graph.svg
refresh="refresh them with docs/make-graph.sh, look at the picture and commit both"
make_work_dir

[ -f "$built" ] || { echo "FAIL: $built is missing; build the target demo_graph" >&2; exit 1; }
for file in "$dot_file" "$svg_file"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing; $refresh" >&2; exit 1; }
done
if ! diff -u "$dot_file" "$built" >"$work/dot.diff"; then
  head -n 40 "$work/dot.diff" >&2
  fail "docs/demo-graph.dot is not the demo's graph as the build draws it; $refresh"
fi

# What a DOT text or an SVG drawing shows: its nodes and edges ("n3", "n0->n4") and its labels
# one line each, sorted.
dot_shows() {
  sed -n 's/^  \(n[0-9]*\) \[.*/\1/p; s/^  \(n[0-9]*\) -> \(n[0-9]*\) .*/\1->\2/p' "$1"
  grep -o 'label="[^"]*"' "$1" | sed 's/^label="//; s/"$//; s/\\n/\n/g'
}
svg_shows() {
  grep -o '<title>[^<]*</title>' "$1" | sed 's/<[^>]*>//g' | grep -vx 'game'
  grep -o '<text[^>]*>[^<]*</text>' "$1" | sed 's/<[^>]*>//g'
}
decode_xml() {
  sed 's/&#45;/-/g; s/&gt;/>/g; s/&lt;/</g; s/&quot;/"/g; s/&#39;/'"'"'/g; s/&amp;/\&/g'
}
dot_shows "$dot_file" | sort >"$work/dot-shows"
svg_shows "$svg_file" | decode_xml | sort >"$work/svg-shows"
if ! diff -u "$work/dot-shows" "$work/svg-shows" >"$work/svg.diff"; then
  head -n 40 "$work/svg.diff" >&2
  fail "docs/demo-graph.svg does not show the nodes, edges and labels of docs/demo-graph.dot; $refresh"
fi
finish "demo graph: docs/demo-graph.dot is the build's, docs/demo-graph.svg shows its $(grep -c '^n[0-9]*$' "$work/dot-shows") nodes and $(grep -c '^n[0-9]*->n[0-9]*$' "$work/dot-shows") edges"
