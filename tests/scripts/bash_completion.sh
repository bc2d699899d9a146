#!/usr/bin/env bash
# The bash completions, run by the real bash-completion: talewright-tool completes exactly the
# commands of its --help, each command's options as its usage names them, the values of
# --format and --bool, and at each argument only the files that fit (.mud games, .ini scripts,
# .ski skins); talewright completes .mud games, its options first, and a .png after
# --screenshot.
# Usage: bash_completion.sh TOOL BUILD_DIR. Skipped (77) without bash-completion.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=${1:?usage: bash_completion.sh TOOL BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
framework=/usr/share/bash-completion/bash_completion
if [ ! -f "$framework" ]; then
  skip "bash-completion is not installed ($framework); scripts/install-deps.sh brings it"
fi

make_work_dir
mkdir "$work/files" "$work/files/folder"
touch "$work/files/"{game.mud,OLD.MUD,script.ini,skin.ski,moves.txt,shot.png}

# The words that completing the command line WORDS... offers (the last word is the one being
# completed), sorted, one a line; the completion file is loaded as bash-completion loads it.
complete_line() {  # complete_line COMPLETION_FILE WORDS...
  (cd "$work/files" && bash --norc --noprofile -c '
    source "$1" >/dev/null 2>&1
    source "$2"
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    function=$(complete -p "$1" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' _ "$framework" "$@") | sed '/^$/d' | sort
}

# Each case: the words typed, what must be offered, and what must not be (space-separated).
check() {  # check FILE "WORDS" "OFFERED" "NOT OFFERED"
  local file=$1 line=$2 offered=$3 refused=$4
  local words
  read -r -a words <<<"$line"
  [[ $line == *" " ]] && words+=("")
  local got
  got=$(complete_line "$file" "${words[@]}")
  for word in $offered; do
    grep -qxF -- "$word" <<<"$got" || fail "'$line' does not offer '$word' (offers: ${got//$'\n'/ })"
  done
  for word in $refused; do
    if grep -qxF -- "$word" <<<"$got"; then fail "'$line' offers '$word'"; fi
  done
}

tool_completion="$root/tools/talewright-tool/talewright-tool.bash"
player_completion="$root/src/app/program/talewright.bash"

# The commands are exactly those of --help, and each command offers the options of its usage.
"$tool" --help >"$work/help"
commands=$(sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p' "$work/help")
[ -n "$commands" ] || fail "no commands found in talewright-tool --help"
offered=$(complete_line "$tool_completion" talewright-tool "")
[ "$offered" = "$(sort <<<"$commands")" ] ||
  fail "the completion's commands are not --help's: ${offered//$'\n'/ } / ${commands//$'\n'/ }"
for command in $commands; do
  usage=$(sed -n "s/^  $command //p" "$work/help")
  check "$tool_completion" "talewright-tool $command -" "--help $(grep -o -- '--[a-z-]*' <<<"$usage" || true)" ""
done

while IFS='|' read -r line offered refused; do
  [ -n "$line" ] && check "$tool_completion" "$line" "$offered" "$refused"
done <<'EOF'
talewright-tool -|--help --version|check
talewright-tool sk|skin-check skin-pack skin-unpack|check
talewright-tool play |game.mud OLD.MUD folder|script.ini skin.ski moves.txt
talewright-tool play game.mud ||game.mud folder
talewright-tool play --script |moves.txt game.mud|
talewright-tool check |game.mud OLD.MUD script.ini|skin.ski
talewright-tool check -- |game.mud script.ini|--
talewright-tool encode |script.ini|game.mud skin.ski
talewright-tool encode script.ini |game.mud|script.ini
talewright-tool decode |game.mud|script.ini
talewright-tool decode - |script.ini|game.mud
talewright-tool get --int 3 |game.mud script.ini|skin.ski 3
talewright-tool get game.mud ||game.mud script.ini folder
talewright-tool get --bool |0 1|game.mud
talewright-tool graph --format |dot svg|game.mud
talewright-tool graph --format=s|svg|dot
talewright-tool graph game.mud --format svg ||game.mud folder
talewright-tool skin-check |skin.ski script.ini|game.mud
talewright-tool skin-pack |skin.ski script.ini|game.mud
talewright-tool skin-pack --plain skin.ski |skin.ski|script.ini game.mud
talewright-tool skin-unpack |skin.ski|game.mud script.ini
talewright-tool key ||game.mud skin.ski folder
EOF

while IFS='|' read -r line offered refused; do
  [ -n "$line" ] && check "$player_completion" "$line" "$offered" "$refused"
done <<'EOF'
talewright |game.mud OLD.MUD folder|script.ini skin.ski shot.png
talewright -|--screenshot --help --version|
talewright --screenshot |shot.png folder|game.mud
talewright --screenshot shot.png |game.mud|shot.png --help
talewright game.mud -||--help --version --screenshot
EOF

finish "bash completion: commands, options and files as the programs take them"
