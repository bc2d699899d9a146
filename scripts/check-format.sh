#!/usr/bin/env bash
# Our own C++ sources (every tracked .cpp and .h) must be as clang-format makes them with the
# repository's .clang-format; each file it would change is named. With --fix, formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = --fix ] && fix=1

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C++ sources found" >&2; exit 1; }

if [ "$fix" -eq 1 ]; then
  clang-format -i "${files[@]}"
  echo "formatted ${#files[@]} files"
  exit 0
fi
unformatted=0
for file in "${files[@]}"; do
  if ! clang-format "$file" | cmp -s - "$file"; then
    echo "not formatted: $file" >&2
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -ne 0 ]; then
  echo "$unformatted file(s) not formatted by $(clang-format --version | head -n 1);" \
    "scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
echo "formatting: ${#files[@]} files as clang-format makes them"
