#!/usr/bin/env bash
# The real program under Xvfb with a window manager (openbox) on a 1600x1200 screen: the demo
# in its own skin is zoomed by its keys (the window grows by the steps, keeps its shape and
# stays on the screen), F11 covers the screen in black with the window's content at 200 %
# (the largest step that fits) in the middle and the skin's outline cut out of it, Escape
# brings the window back where and as large as it was, and Ctrl+M silences the music on SDL's
# disk audio driver. With QT_SCALE_FACTOR the desktop's scale and the zoom multiply; the
# zoom is kept in the settings file.
# Usage: xvfb_zoom.sh TOOL BUILD_DIR. Skipped (77) when the program is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=${2:?usage: xvfb_zoom.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi
[ -f "$root/demo/demo-jesien.mud" ] || { echo "FAIL: demo/demo-jesien.mud is not built" >&2; exit 1; }

make_work_dir
mkdir -m 700 "$work/run" "$work/tmp" "$work/config"
use_own_display 1600x1200 --window-manager
pid=""
# shellcheck disable=SC2016  # expanded when the script exits
at_exit '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null'

geometry() {  # geometry WID: "WIDTHxHEIGHT+X+Y" of the window's client area
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
size() { local g; g=$(geometry "$1"); echo "${g%%+*}"; }
wait_size() {  # wait_size WID SIZE: until the window has that size (3 s at most)
  for _ in $(seq 30); do
    [ "$(size "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
key() { xdotool key "$1"; sleep 0.4; }
shot() { import -window root "$work/screen.png"; }
pixel() {  # pixel X Y: "R,G,B" of the last shot
  convert "$work/screen.png" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info:
}
loudest_since() {  # loudest_since BYTES: the loudest sample the disk driver wrote after BYTES
  python3 -c '
import array, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]
samples = array.array("h", data[: len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))' "$work/audio.raw" "$1"
}

mkdir "$work/game"
cp -r "$root/demo/demo-jesien.mud" "$root/demo/media" "$root/demo/skin" "$work/game/"
TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/settings" \
  QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  "$program" "$work/game/demo-jesien.mud" 2>"$work/stderr.txt" &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name 'Tajemnica' | head -n 1) || true
[ -n "$main" ] || { fail "the main window did not appear"; finish ""; }
xdotool windowactivate --sync "$main"
sleep 0.5
design=$(geometry "$main")
[ "${design%%+*}" = 660x410 ] || fail "the skinned window is ${design%%+*}, not 660x410"

# --- The zoom keys. -----------------------------------------------------------------------
# size after each key (rounded from 660x410 at the step)
while read -r keys expected; do
  key "$keys"
  wait_size "$main" "$expected" || fail "$keys: the window is $(size "$main"), not $expected"
done <<'STEPS'
ctrl+equal 825x513
ctrl+plus 990x615
ctrl+minus 825x513
ctrl+0 660x410
ctrl+equal 825x513
STEPS
zoomed=$(geometry "$main")
# The outline at 125 %: the skin's rounded top-left corner is cut, its middle is not.
shot
x=${zoomed#*+} x=${x%+*} y=${zoomed##*+}
[ "$(pixel $((x + 1)) $((y + 1)))" = "0,0,0" ] || fail "the zoomed outline's corner is not cut"

# --- Full screen: 660x410 at 200 % (1320x820) centred on 1600x1200, black around. ----------
key F11
wait_size "$main" 1600x1200 || fail "F11: the window is $(size "$main"), not the screen"
sleep 0.5
shot
left=$(((1600 - 1320) / 2)) top=$(((1200 - 820) / 2))
for point in "10 10" "1590 1190" "$((left - 2)) 600" "800 $((top - 2))" "$((left + 1)) $((top + 1))"; do
  # shellcheck disable=SC2086  # the point's X and Y, two arguments
  [ "$(pixel $point)" = "0,0,0" ] || fail "full screen: ($point) is not black but $(pixel $point)"
done
[ "$(pixel 800 600)" != "0,0,0" ] || fail "full screen: the middle of the content is black"
[ "$(pixel $((left + 660)) $((top + 30)))" != "0,0,0" ] || fail "full screen: the content's top is black"
key Escape
wait_size "$main" 825x513 || fail "Escape: the window is $(size "$main"), not 825x513 again"
[ "$(geometry "$main")" = "$zoomed" ] || fail "Escape: the window is at $(geometry "$main"), not $zoomed"
key ctrl+0
[ "$(geometry "$main")" = "$design" ] || fail "Ctrl+0: the window is $(geometry "$main"), not $design"

# --- Ctrl+M on the disk audio driver. -----------------------------------------------------
from=$(stat -c %s "$work/audio.raw")
sleep 1
[ "$(loudest_since "$from")" -gt 300 ] || fail "the music is not heard before Ctrl+M"
key ctrl+m
sleep 0.5  # what was mixed before drains
from=$(stat -c %s "$work/audio.raw")
sleep 1.5
[ "$(loudest_since "$from")" -lt 50 ] || fail "the music is heard after Ctrl+M: $(loudest_since "$from")"
key ctrl+m
from=$(stat -c %s "$work/audio.raw")
sleep 1.5
[ "$(loudest_since "$from")" -gt 300 ] || fail "the music is not heard after a second Ctrl+M"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""

# --- The desktop's scale and the zoom multiply: 660x410 at 150 % and then at 125 %. --------
TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/settings" \
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 SDL_AUDIODRIVER=dummy \
  "$program" "$work/game/demo-jesien.mud" 2>>"$work/stderr.txt" &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name 'Tajemnica' | head -n 1) || true
if [ -z "$main" ]; then
  fail "the main window did not appear at QT_SCALE_FACTOR=1.5"
else
  xdotool windowactivate --sync "$main"
  sleep 0.5
  # 660x410 at 1.5, rounded by the window system either way
  case $(size "$main") in
    99[01]x61[456]) ;;
    *) fail "QT_SCALE_FACTOR=1.5: the window is $(size "$main"), not about 990x615" ;;
  esac
  key ctrl+equal
  # 825x513 at 1.5
  case $(size "$main") in
    123[78]x7[67][0-9]) ;;
    *) fail "QT_SCALE_FACTOR=1.5 and 125 %: the window is $(size "$main"), not about 1238x770" ;;
  esac
  grep -qx 'zoom=125' "$work/settings/talewright/settings.conf" ||
    fail "the zoom is not kept in the settings file"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
fi
grep -v -e 'disk i/o audio driver' -e 'Writing to file' "$work/stderr.txt" >&2 || true
finish "zoom keys, full screen and mute in the real program"
