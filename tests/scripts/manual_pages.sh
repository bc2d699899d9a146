#!/usr/bin/env bash
# The manual pages describe the programs as built: talewright-tool(6) has an entry for exactly
# the commands that `talewright-tool --help` lists and names every option that the help names;
# talewright(6) names every option of `talewright --help` and every key of the README's keys
# table; both pages carry the version that --version prints; man renders them without a
# warning (as lintian checks them).
# Usage: manual_pages.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=${1:?usage: manual_pages.sh TOOL BUILD_DIR}
build=${2:?usage: manual_pages.sh TOOL BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
make_work_dir

# The page's text with roff's escapes taken out: "\-" is "-", font changes and quotes vanish.
plain_page() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' -e 's/"//g' "$1"
}

# The tags (".TP" entries) of one section, nested entries (.RS) left out.
section_tags() {  # section_tags PAGE SECTION
  plain_page "$1" | awk -v section="$2" '
    /^\.SH / { inside = ($2 == section); next }
    !inside { next }
    /^\.RS/ { ++depth; next }
    /^\.RE/ { --depth; next }
    /^\.TP/ { tag = 1; next }
    tag { tag = 0; if (depth == 0) { sub(/^\.[A-Z]+ +/, ""); print } }
  '
}

check_version() {  # check_version PAGE PROGRAM...
  local page=$1
  shift
  local printed
  printed=$("$@" --version) || fail "$* --version failed"
  local version=${printed##* }
  [ "$printed" = "$(basename "$1") $version" ] || fail "$* --version printed '$printed'"
  [ "$version" = "$project_version" ] ||
    fail "$* --version says $version, the project is $project_version"
  grep -q "^\.TH .*\"Talewright Reader $project_version\"" "$page" ||
    fail "$(basename "$page") does not carry the version $project_version"
}

check_renders() {  # check_renders PAGE
  command -v man >/dev/null || return 0
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null 2>"$work/warnings" ||
    fail "man cannot render $(basename "$1")"
  [ ! -s "$work/warnings" ] || fail "man warns about $(basename "$1"): $(cat "$work/warnings")"
}

project_version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# talewright-tool(6)
tool_page="$build/tools/talewright-tool.6"
if [ ! -f "$tool_page" ]; then
  fail "no manual page $tool_page"
else
  "$tool" --help >"$work/help"
  sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p' "$work/help" | sort >"$work/commands"
  [ -s "$work/commands" ] || fail "no commands found in talewright-tool --help"
  section_tags "$tool_page" COMMANDS | awk '{ print $1 }' | sort -u >"$work/documented"
  while read -r command; do
    fail "talewright-tool(6) has no entry for the command '$command'"
  done < <(comm -23 "$work/commands" "$work/documented")
  while read -r command; do
    fail "talewright-tool(6) describes '$command', which --help does not list"
  done < <(comm -13 "$work/commands" "$work/documented")
  plain_page "$tool_page" >"$work/tool-page.txt"
  while read -r option; do
    grep -qe "$option" "$work/tool-page.txt" ||
      fail "talewright-tool(6) does not name the option $option"
  done < <(grep -o -- '--[a-z][a-z-]*' "$work/help" | sort -u)
  check_version "$tool_page" "$tool"
  check_renders "$tool_page"
fi

# talewright(6)
program="$build/src/app/talewright"
player_page="$build/src/app/talewright.6"
if [ -x "$program" ]; then
  if [ ! -f "$player_page" ]; then
    fail "no manual page $player_page"
  else
    "$program" --help >"$work/player-help"
    section_tags "$player_page" OPTIONS >"$work/player-options"
    while read -r option; do
      grep -qwF -- "$option" "$work/player-options" ||
        fail "talewright(6) has no entry for the option $option"
    done < <(grep -o -- '--[a-z][a-z-]*' "$work/player-help" | sort -u)
    # Every key of the README's table, as written there in `code`, is in the KEYS section.
    plain_page "$player_page" | sed -n '/^\.SH KEYS/,/^\.SH /p' >"$work/keys.txt"
    # shellcheck disable=SC2016  # the backticks are the README's marks of code, no command
    keys=$(awk -F'|' '
      !column && /^\|/ { for (i = 1; i <= NF; ++i) if ($i ~ /^ *Keyboard *$/) column = i; next }
      column && !/^\|/ { exit }
      column && !/^[-|: ]*$/ { print $column }' "$root/README.md" | grep -o '`[^`]*`' | tr -d '`')
    [ -n "$keys" ] || fail "no keys found in the README's keys table"
    while read -r key; do
      [ -z "$key" ] || grep -qF -- "$key" "$work/keys.txt" ||
        fail "talewright(6) does not list the key $key of the README"
    done <<<"$keys"
    check_version "$player_page" "$program"
    check_renders "$player_page"
  fi
else
  echo "note: the player is not built here; talewright(6) is left out"
fi

finish "manual pages: commands, options, keys and version agree with the programs"
