#!/usr/bin/env bash
# Runs shellcheck over every shell script that git tracks: *.sh and *.bash files, files whose
# first line starts a shell (such as .ci/run) and files that name their shell for shellcheck.
# The project's settings are in .shellcheckrc. Fails on any finding, and on a finding disabled
# without its reason after it on the same line (# shellcheck disable=SC1234  # why).
# Usage: scripts/check-shell.sh [--list]   (--list: only print the scripts it would check)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v shellcheck >/dev/null ||
  { echo "shellcheck is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "not a git checkout: the tracked scripts are unknown" >&2; exit 1; }

# A candidate is a shell script when its first line starts a shell or one of its first lines
# names the shell for shellcheck.
starts_a_shell() {  # starts_a_shell FILE
  local first
  IFS= read -r first <"$1" || true
  [[ $first =~ ^#!.*[/\ ](sh|bash|dash)([[:space:]]|$) ]] ||
    head -n 5 "$1" | grep -q '^# shellcheck shell='
}

scripts=()
while IFS= read -r -d '' file; do
  scripts+=("$file")
done < <(git ls-files -z -- '*.sh' '*.bash')
# Other tracked text files that hold a shebang or a shell directive somewhere.
while IFS= read -r -d '' file; do
  case $file in
    *.sh | *.bash) ;;
    *) if [ ! -L "$file" ] && starts_a_shell "$file"; then scripts+=("$file"); fi ;;
  esac
done < <(git grep -z -l -I -E -e '^#!' -e '^# shellcheck shell=')

if [ "${1:-}" = --list ]; then
  printf '%s\n' "${scripts[@]}"
  exit 0
fi
unexplained=$(grep -n '^[[:space:]]*# shellcheck disable=' "${scripts[@]}" |
  grep -v 'disable=[A-Z0-9,]* *# ' || true)
if [ -n "$unexplained" ]; then
  echo "$unexplained" >&2
  echo "a disabled shellcheck finding needs its reason on the same line" >&2
  exit 1
fi
shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts, no findings"
