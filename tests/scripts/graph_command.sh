#!/usr/bin/env bash
# talewright-tool graph: DOT for a small game with every node type, an unknown type, a target
# that names no node and a node that Start cannot reach (shaded); the same game drawn by
# Graphviz as SVG, through the tool and from the DOT text; a clear error when Graphviz's dot
# is missing; wrong usage exits 2.
# Usage: graph_command.sh TOOL_PATH BUILD_DIR
set -u
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
make_work_dir

# Windows-1250: "\xA3\xF3d\x9F" is "Łódź". "Strych" is reached by nothing.
printf '%b' \
  '[Projekt]\r\n' \
  '[@Items]\r\n' \
  'Klucz=%%Klucz\r\n' \
  '[Start]\r\n' \
  'Typ=S\r\n' \
  's1e=1\r\n' 's1=Id\x9F dalej\r\n' 's1a=Droga\r\n' \
  's2e=1\r\n' 's2a=Nigdzie\r\n' \
  '[Droga]\r\n' \
  'Typ=K\r\n' \
  'ge=1\r\n' 'gjmp=Skarb\r\n' \
  'de=1\r\n' 'djmp=\xA3\xF3d\x9F\r\n' 'W2P=Klucz\r\n' 'W2U=1\r\n' 'p2=7\r\n' \
  '[Skarb]\r\n' \
  'Typ=I\r\n' 'NP=Klucz\r\n' 'Jump=Droga\r\n' \
  '[\xA3\xF3d\x9F]\r\n' \
  'Typ=E\r\n' \
  '[Strych]\r\n' \
  'Typ=x\r\n' >"$work/game.ini"

dot_text=$("$tool" graph "$work/game.ini") || fail "graph exited $?"
grep -q 'label="Start", shape=box' <<<"$dot_text" || fail "S node is no box"
grep -q 'label="Droga", shape=diamond' <<<"$dot_text" || fail "K node is no diamond"
grep -q 'label="Skarb", shape=ellipse' <<<"$dot_text" || fail "I node is no ellipse"
grep -q 'label="Łódź", shape=doubleoctagon' <<<"$dot_text" || fail "E node not in UTF-8 or no double octagon"
strych=$(grep 'label="Strych' <<<"$dot_text")
grep -q 'shape=octagon' <<<"$strych" || fail "unknown type is no octagon"
grep -q 'filled' <<<"$strych" || fail "unreachable node is not shaded: $strych"
if grep 'label="Droga"' <<<"$dot_text" | grep -q filled; then
  fail "a reachable node is shaded"
fi
grep -q 'label="b1 Idź dalej"' <<<"$dot_text" || fail "choice edge label"
grep -q 'label="BD down\\nneeds Klucz (used up)\\n+7"' <<<"$dot_text" || fail "edge label without item and points"
grep -q 'label="Nigdzie?", shape=plaintext, fontcolor=red' <<<"$dot_text" || fail "missing target not drawn"

"$tool" graph "$work/game.ini" --format dot | cmp -s - <(printf '%s\n' "$dot_text") ||
  fail "--format dot differs from the default"

# SVG through the tool, and the DOT text is valid for Graphviz itself.
if "$tool" graph --format svg "$work/game.ini" >"$work/game.svg" 2>"$work/stderr"; then
  grep -q '<svg' "$work/game.svg" || fail "no SVG written"
  # Graphviz writes each node as a group titled with its id; Strych's polygon is shaded.
  grep -A3 '<title>n4</title>' "$work/game.svg" | grep -q 'fill="#c8c8c8"' ||
    fail "unreachable node not shaded in the SVG"
  grep -A3 '<title>n0</title>' "$work/game.svg" | grep -q 'fill="#c8c8c8"' &&
    fail "Start shaded in the SVG"
else
  fail "graph --format svg: $(cat "$work/stderr")"
fi
printf '%s\n' "$dot_text" | dot -Tsvg >/dev/null 2>"$work/stderr" || fail "dot rejects the DOT text: $(cat "$work/stderr")"

# Graphviz missing: exit 1 with a message that says so.
PATH=/nonexistent "$tool" graph --format svg "$work/game.ini" >/dev/null 2>"$work/stderr"
rc=$?
[ "$rc" = 1 ] || fail "missing dot exited $rc"
grep -q 'not installed' "$work/stderr" || fail "missing dot message: $(cat "$work/stderr")"

# Wrong usage.
"$tool" graph >/dev/null 2>&1
[ $? = 2 ] || fail "no GAME should exit 2"
"$tool" graph --format png "$work/game.ini" >/dev/null 2>&1
[ $? = 2 ] || fail "unknown format should exit 2"
"$tool" graph "$work/game.ini" --format >/dev/null 2>&1
[ $? = 2 ] || fail "--format without value should exit 2"
"$tool" graph "$work/missing.ini" >/dev/null 2>&1
[ $? = 1 ] || fail "missing game should exit 1"

finish "graph command: all checks passed"
