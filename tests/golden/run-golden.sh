#!/usr/bin/env bash
# Replays one golden play-through: run-golden.sh TOOL DIR [WEB_PLAYER]
#
# DIR/game.txt names the game's INI source, relative to DIR, on its first line. The folder of
# that source is copied into a private work area as games/ (its subfolders too, such as a
# game's media folder), with every *.ini enciphered into a
# .mud of the same name by `TOOL encode` (built .mud files are left behind), so the game is
# loaded the real way. Further lines of
# game.txt may say:
#   play: ARG     the argument given to `play` instead of games/NAME.mud
#   bin: FILE     moves games/FILE beside the executable (the tool is copied to bin/)
# The tool then plays ARG with DIR/moves.txt as its script, from the work area as current
# directory and with a private temporary directory and data folder (where saves go); its
# standard output, with the work area's path written as <tmp>, must equal DIR/expected.txt. Standard error (the error reports) is
# merged into it in order.
#
# With WEB_PLAYER (talewright-web-play.js of the browser build) the WebAssembly engine plays
# instead, under node, and must print the same. It gets its games as the web page does: every
# .mud of the work area is deciphered in place by `TOOL decode`, and its digest is listed for
# the player; any other file is no game to it. The player lies in bin/, in the tool's place.
set -euo pipefail
# shellcheck source=../scripts/lib/prelude.sh
source "$(dirname "$0")/../scripts/lib/prelude.sh"
tool=$1
dir=$(cd "$2" && pwd)
web_player=${3:-}
if [ -n "$web_player" ]; then
  command -v node >/dev/null || skip "node is missing"
  command -v emcc >/dev/null || skip "emscripten is missing"
  [ -f "$web_player" ] || { echo "the browser build has no $web_player" >&2; exit 1; }
fi

make_work_dir
mkdir -p "$work/games" "$work/bin" "$work/tmp"
mkdir -m 700 "$work/run"

source_line=$(head -n 1 "$dir/game.txt")
source_ini="$dir/$source_line"
[ -f "$source_ini" ] || { echo "no game source $source_ini" >&2; exit 1; }
source_dir=$(dirname "$source_ini")
for file in "$source_dir"/*; do
  if [ -d "$file" ]; then
    cp -r "$file" "$work/games/"
    continue
  fi
  [ -f "$file" ] || continue
  name=$(basename "$file")
  case "$name" in
    game.txt | moves.txt | expected.txt | *.mud) ;;
    *.ini) "$tool" encode "$file" "$work/games/${name%.ini}.mud" ;;
    *) cp "$file" "$work/games/$name" ;;
  esac
done

base=$(basename "$source_line")
play_arg="games/${base%.ini}.mud"
while IFS= read -r line; do
  value=${line#*:}
  value=${value#"${value%%[! ]*}"}  # the leading spaces left out
  case "$line" in
    play:*) play_arg=$value ;;
    bin:*) mv "$work/games/$value" "$work/bin/" ;;
  esac
done < <(tail -n +2 "$dir/game.txt")

if [ -z "$web_player" ]; then
  cp "$tool" "$work/bin/talewright-tool"
  player=("$work/bin/talewright-tool" play)
else
  cp "$web_player" "$work/bin/talewright-web-play.js"
  digests="$work/digests.txt"
  : >"$digests"
  while IFS= read -r -d '' game; do
    if "$tool" decode "$game" "$game.plain" 2>/dev/null; then
      sha256sum "$game" >>"$digests"
      mv "$game.plain" "$game"
    else
      rm -f "$game.plain"
    fi
  done < <(find "$work/games" "$work/bin" -name '*.mud' -print0)
  player=(node "$work/bin/talewright-web-play.js" --digests "$digests")
fi

actual="$work/actual.txt"
(cd "$work" && env -u DISPLAY TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" \
    XDG_DATA_HOME="$work/data" \
    "${player[@]}" "$play_arg" --script "$dir/moves.txt" 2>&1) \
  | sed "s|$work|<tmp>|g" > "$actual"

if ! diff -u "$dir/expected.txt" "$actual"; then
  echo "golden transcript differs: $dir" >&2
  [ -n "${TW_GOLDEN_UPDATE:-}" ] && cp "$actual" "$dir/expected.txt"
  exit 1
fi
