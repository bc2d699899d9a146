#!/usr/bin/env bash
# Plays the demo in the real program under Xvfb by clicking its buttons (xdotool), and checks
# on the screen that every kind of picture shows (JPEG, ICO, BMP), that the GIF animates, that
# the music and a node sound reach SDL's disk audio driver, and that the demo's own skin shapes
# the window of its second variant.
# Usage: xvfb_demo_clicks.sh TOOL BUILD_DIR. Skipped (77) when the program is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=${2:?usage: xvfb_demo_clicks.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi
for file in demo.mud demo-jesien.mud; do
  [ -f "$root/demo/$file" ] || { echo "FAIL: demo/$file is not built" >&2; exit 1; }
done

make_work_dir
use_own_display 1024x768
pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null'
mkdir -m 700 "$work/run" "$work/tmp"

# The games are copied, so that one copy can lose its music.
copy_demo() {  # copy_demo DIR
  mkdir -p "$1"
  cp -r "$root/demo/demo.mud" "$root/demo/demo-jesien.mud" "$root/demo/Readme.txt" \
    "$root/demo/media" "$root/demo/skin" "$1/"
}

# Default skin geometry (window client coordinates): the action pages and the picture frame.
pc1_left=38 pc1_top=217
prys_left=293 prys_top=65 prys_width=241 prys_height=249

start() {  # start GAME AUDIO_FILE: runs the program, waits for its main window
  TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" "$program" "$1" 2>>"$work/stderr.txt" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Tajemnica' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  origin_x=$X origin_y=$Y
  sleep 1
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}
click() {  # click X Y in window client coordinates
  xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1
  sleep 0.7
}
choice() { click $((pc1_left + 5 + 9)) $((pc1_top + $(((${1} - 1) * 22 + 1)) + 9)); }
direction() {
  case $1 in
    up) click $((pc1_left + 89 + 14)) $((pc1_top + 7 + 14)) ;;
    down) click $((pc1_left + 89 + 14)) $((pc1_top + 42 + 14)) ;;
    left) click $((pc1_left + 54 + 14)) $((pc1_top + 42 + 14)) ;;
    right) click $((pc1_left + 124 + 14)) $((pc1_top + 42 + 14)) ;;
  esac
}
item_ok() { click $((pc1_left + 53 + 50)) $((pc1_top + 34 + 12)); }

# The picture frame as the screen shows it.
grab_picture() {  # grab_picture OUT.png
  import -window root -crop "${prys_width}x${prys_height}+$((origin_x + prys_left))+$((origin_y + prys_top))" \
    +repage "$1"
}
# How far the middle of the frame is from the middle of a picture file (0 = equal, 1 = opposite).
distance() {  # distance SCREEN.png PICTURE
  # Transparent pixels (the icon's) show the frame's colour, that of the default skin.
  convert "$1" -gravity center -crop 100x100+0+0 +repage "$work/a.png"
  convert "$2[0]" -background '#d4e1e7' -flatten -gravity center -crop 100x100+0+0 +repage "$work/b.png"
  compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}
expect_picture() {  # expect_picture NAME FILE
  grab_picture "$work/screen.png"
  local d
  d=$(distance "$work/screen.png" "$work/game/media/$2")
  if ! awk -v d="$d" 'BEGIN { exit !(d < 0.08) }'; then
    fail "$1: the frame does not show $2 (distance $d)"
    cp "$work/screen.png" "${TW_XVFB_KEEP:-$work}/$1.png" 2>/dev/null || true
  fi
}
# The loudest sample of the disk driver's output (signed 16-bit); no file yet is silence (the
# sound output is opened only when something is to be heard).
loudest() {  # loudest FILE
  python3 -c '
import array, os, sys
data = open(sys.argv[1], "rb").read() if os.path.exists(sys.argv[1]) else b""
samples = array.array("h", data[: len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))' "$1"
}

# --- The walk: every kind of picture, the animation, the music. ---------------------------
copy_demo "$work/game"
start "$work/game/demo.mud" "$work/music.raw"
expect_picture start wies.jpg
[ "$(loudest "$work/music.raw")" -gt 1000 ] || fail "the music is not heard at the start"
choice 2
expect_picture inn karczma.jpg
choice 1
choice 1
expect_picture lantern latarnia.ico
item_ok
expect_picture start-again wies.jpg
choice 1
expect_picture crossroads rozstaje.jpg
direction left
choice 3
expect_picture clearing polana.jpg
direction left
expect_picture shrine kapliczka.bmp
choice 2
direction down
direction right
expect_picture river rzeka.jpg
choice 4
grab_picture "$work/anim1.png"
sleep 0.4
grab_picture "$work/anim2.png"
changed=$(compare -metric AE "$work/anim1.png" "$work/anim2.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "the mill wheel does not turn (changed pixels: $changed)"
direction up
expect_picture mill mlyn.jpg
stop

# --- A node sound, in a copy of the game without its music. -------------------------------
copy_demo "$work/quiet"
rm "$work/quiet/media/melodia.mid"
start "$work/quiet/demo.mud" "$work/sound.raw"
[ "$(loudest "$work/sound.raw")" -lt 200 ] || fail "sound before any node sound, without music"
choice 2  # the inn: a tankard clinks
sleep 0.5
[ "$(loudest "$work/sound.raw")" -gt 1000 ] || fail "the inn's sound is not heard"
stop

# --- The demo's own skin shapes the window of the second variant. -------------------------
TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy \
  "$program" --screenshot "$work/skin.png" "$work/game/demo-jesien.mud" 2>>"$work/stderr.txt" ||
  fail "no screenshot of the skinned variant"
size=$(identify -format '%wx%h' "$work/skin.png" 2>/dev/null || echo none)
[ "$size" = 660x410 ] || fail "the skinned variant's window is $size, not 660x410"

if [ "$failures" -ne 0 ]; then
  sed 's/^/program: /' "$work/stderr.txt" >&2
  exit 1
fi
echo "demo by clicks: pictures, animation, music, sound and skin all shown"
