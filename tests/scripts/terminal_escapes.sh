#!/usr/bin/env bash
# A game and a skin whose texts carry terminal escapes (set the title, clear the screen, a C1
# CSI, DEL): every command that prints them (play, get, check, graph, skin-check) shows each
# control character as "\xHH" and sends none of them to the terminal raw; a tab stays a tab.
# Usage: terminal_escapes.sh TOOL BUILD_DIR
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
make_work_dir
mkdir -m 700 "$work/run"
cd "$work"

# ESC ] 0 ; ... BEL sets a terminal's title, ESC [ 2 J clears it. The picture's name is UTF-8
# holding U+009B (CSI in its C1 form), which a UTF-8 terminal takes as a control too.
printf '%b' \
  '[Projekt]\r\n' \
  'Nazwa=Gra \x1b]0;przej\xeaty\x07 \x1b[2J koniec\r\n' \
  '[Start]\r\n' \
  'Typ=S\r\n' \
  'OC=1\r\n' \
  'O_0=Tekst\tz tabem\x7f i \x1b[31mkolorem\r\n' \
  'Rys=obraz\xc2\x9b2J\x1b.bmp\r\n' \
  's1e=1\r\n' \
  's1=Wyb\xf3r \x1b[1A\r\n' \
  's1a=Nigdzie\x1b[2J\r\n' >game.ini
"$tool" encode game.ini game.mud
printf '%b' '[LB]\r\nFName=Ver\x1b]0;x\x07dana\r\n' >skin.ini
printf '1\ninfo\n' >moves.txt

# expect_shown NAME FILE TEXT...: FILE holds no raw control character but the tab and the line
# feed, and no C1 control in UTF-8, and holds every TEXT (a fixed string) somewhere.
expect_shown() {
  local name=$1 file=$2
  shift 2
  if LC_ALL=C grep -q "$(printf '[\x01-\x08\x0b-\x1f\x7f]')" "$file" ||
      LC_ALL=C grep -q "$(printf '\xc2[\x80-\x9f]')" "$file"; then
    fail "$name: a control character reached the terminal raw: $(od -c "$file" | head -20)"
  fi
  local text
  for text in "$@"; do
    grep -qF -- "$text" "$file" || fail "$name: no \"$text\" in: $(cat "$file")"
  done
}

XDG_RUNTIME_DIR="$work/run" "$tool" play game.mud --script moves.txt >play.out 2>&1 || true
expect_shown play play.out \
  '[caption] Gra \x1b]0;przejęty\x07 \x1b[2J koniec by Xywa' \
  "$(printf '| Tekst\tz tabem\\x7f i \\x1b[31mkolorem')" \
  'obraz\x9b2J\x1b.bmp' \
  '1) Wybór \x1b[1A' \
  'Nazwa: Gra \x1b]0;przejęty\x07 \x1b[2J koniec'

"$tool" get game.mud Projekt Nazwa >get.out
expect_shown get get.out "$(printf 'Gra \\x1b]0;przej\xeaty\\x07 \\x1b[2J koniec')"

"$tool" check game.mud >check.out 2>/dev/null || true
expect_shown check check.out 'names no node: "Nigdzie\x1b[2J"'

"$tool" graph game.mud >graph.out
expect_shown graph graph.out 'Nigdzie\\x1b[2J'

"$tool" skin-check skin.ini >skin.out
expect_shown skin-check skin.out "'Ver\\x1b]0;x\\x07dana'"

finish "terminal escapes shown, never sent"
