#!/usr/bin/env bash
# Makes a manual page from its template: @VERSION@ becomes the program's version and a line
# "@KEYS@" becomes the keys table of README.md (the table whose header has a "Keyboard" column),
# so that the README stays the one list of the program's keys.
# Usage: make-man-page.sh TEMPLATE OUTPUT VERSION [README]
set -euo pipefail
template=${1:?usage: make-man-page.sh TEMPLATE OUTPUT VERSION [README]}
output=${2:?usage: make-man-page.sh TEMPLATE OUTPUT VERSION [README]}
version=${3:?usage: make-man-page.sh TEMPLATE OUTPUT VERSION [README]}
readme=${4:-}

keys=""
if grep -qx '@KEYS@' "$template"; then
  [ -n "$readme" ] || { echo "make-man-page.sh: $template wants the keys but no README was given" >&2; exit 1; }
  # Each row of the table becomes a tagged paragraph: the keys as the tag, then what they do
  # and the mouse's way to do it. Rows without a key are tagged with the mouse's way.
  keys=$(LC_ALL=C.UTF-8 awk '
    function trim(text) { sub(/^[ \t]+/, "", text); sub(/[ \t]+$/, "", text); return text }
    # Every `from` in text replaced by `to` (no regular expressions, so backslashes stay).
    function replace(text, from, to,    out, at) {
      out = ""
      while ((at = index(text, from)) > 0) {
        out = out substr(text, 1, at - 1) to
        text = substr(text, at + length(from))
      }
      return out text
    }
    # Markdown inline text to roff: backslashes, code and bold spans, dashes inside code.
    function roff(text,    out, code) {
      text = replace(text, "\\", "\\e")
      out = ""
      while (match(text, /`[^`]*`/)) {
        code = replace(substr(text, RSTART + 1, RLENGTH - 2), "-", "\\-")
        out = out substr(text, 1, RSTART - 1) "\\fB" code "\\fR"
        text = substr(text, RSTART + RLENGTH)
      }
      text = out text
      while (match(text, /\*\*[^*]+\*\*/)) {
        text = substr(text, 1, RSTART - 1) "\\fB" substr(text, RSTART + 2, RLENGTH - 4) "\\fR" \
               substr(text, RSTART + RLENGTH)
      }
      text = replace(text, "\001", "|")
      if (text ~ /^[.\047]/) text = "\\&" text
      return text
    }
    function sentence(text) { return toupper(substr(text, 1, 1)) substr(text, 2) "." }
    # The cells of a table row, trimmed; an escaped "\|" inside a cell is kept as \001.
    function cells(line, into,    count, i) {
      line = replace(line, "\\|", "\001")
      sub(/^[ \t]*\|/, "", line)
      sub(/\|[ \t]*$/, "", line)
      count = split(line, into, "|")
      for (i = 1; i <= count; ++i) into[i] = trim(into[i])
      return count
    }
    state == 0 && /^[ \t]*\|/ {
      count = cells($0, header)
      key_column = mouse_column = 0
      for (c = 1; c <= count; ++c) {
        if (header[c] == "Keyboard") key_column = c
        if (header[c] == "Mouse") mouse_column = c
      }
      if (key_column) { state = 1; next }
    }
    state == 1 { state = 2; next }  # the line under the header
    state == 2 && /^[ \t]*\|/ {
      cells($0, row)
      action = roff(row[1]); mouse = roff(row[mouse_column]); key = roff(row[key_column])
      print ".TP"
      if (key != "") {
        print key
        print sentence(action)
        if (mouse != "") print "Mouse: " mouse "."
      } else {
        print "\\fIMouse:\\fR " mouse
        print sentence(action)
      }
      ++rows
      next
    }
    state == 2 { state = 3 }
    END { if (!rows) exit 1 }
  ' "$readme") || {
    echo "make-man-page.sh: $readme has no keys table (a table with a Keyboard column)" >&2
    exit 1
  }
fi

tmp="$output.tmp.$$"
trap 'rm -f "$tmp"' EXIT
TW_KEYS="$keys" TW_VERSION="$version" awk '
  $0 == "@KEYS@" { print ENVIRON["TW_KEYS"]; next }
  { gsub(/@VERSION@/, ENVIRON["TW_VERSION"]); print }
' "$template" >"$tmp"
mv "$tmp" "$output"
