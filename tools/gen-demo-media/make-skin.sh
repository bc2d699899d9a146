#!/usr/bin/env bash
# Draws the demo game's own skin, "Jesień" (autumn wood and parchment), with ImageMagick, writes
# its skin file (Windows-1250, CR LF, pictures as upper-case hex) and packs it into
# demo/skin/jesien.ski with `talewright-tool skin-pack`.
# Usage: make-skin.sh TALEWRIGHT_TOOL [OUTPUT.ski]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tool=${1:?usage: make-skin.sh TALEWRIGHT_TOOL [OUTPUT.ski]}
output="${2:-$root/demo/skin/jesien.ski}"
mkdir -p "$(dirname "$output")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Geometry (pixels); the artwork and the skin file share it. ---------------------------
window_w=660
window_h=410
# left top width height
op1=(30 70 220 130)
pc1=(30 215 220 130)
prys=(270 70 249 257)
lb=(535 95 100 232)
pmove=(90 10 400 30)
banner_top=360

wood='#4a2e1a'
wood_dark='#2e1c0f'
parchment='#efe3c2'
ink='#40301a'
brass='#c8963c'
skin_colour() {  # skin_colour '#RRGGBB': the colour as a skin file writes it, $00BBGGRR
  local rgb=${1#\#}
  rgb=${rgb^^}
  echo "\$00${rgb:4:2}${rgb:2:2}${rgb:0:2}"
}
parchment_colour=$(skin_colour "$parchment")
ink_colour=$(skin_colour "$ink")
frame_colour=$(skin_colour '#5a3a20')
picture_colour=$(skin_colour '#3a2a1a')

jpeg=(-strip -quality 85 -interlace Plane -sampling-factor 1x1)

rect() {  # rect LEFT TOP WIDTH HEIGHT -> "x0,y0 x1,y1"
  echo "$1,$2 $(($1 + $3 - 1)),$(($2 + $4 - 1))"
}

# --- Window mask: rounded body and a round medallion at the top left. ---------------------
convert -size ${window_w}x${window_h} xc:black -fill white \
  -draw "roundrectangle 8,12 $((window_w - 1)),$((window_h - 1)) 26,26" \
  -draw "circle 44,44 44,2" \
  -type bilevel -strip "BMP3:$work/mask.bmp"

# --- Background. -------------------------------------------------------------------------
bg=(-size "${window_w}x${window_h}" "xc:$wood" -stroke '#553520' -strokewidth 2)
for y in $(seq 18 9 $window_h); do
  bg+=(-draw "line 0,$y $window_w,$((y + (y % 7) - 3))")
done
bg+=(-stroke none -fill "$wood_dark" -draw "rectangle 0,0 $window_w,52"
     -draw "rectangle 0,$banner_top $window_w,$window_h"
     -fill "$brass" -draw "rectangle 0,52 $window_w,54" -draw "rectangle 0,$((banner_top - 2)) $window_w,$banner_top")
panel() {  # a parchment panel with a dark rim around the area LEFT TOP WIDTH HEIGHT
  local l=$1 t=$2 w=$3 h=$4
  bg+=(-fill "$wood_dark" -draw "roundrectangle $((l - 6)),$((t - 6)) $((l + w + 5)),$((t + h + 5)) 10,10"
       -fill "$parchment" -draw "roundrectangle $((l - 3)),$((t - 3)) $((l + w + 2)),$((t + h + 2)) 8,8")
}
panel "${op1[@]}"
panel "${pc1[@]}"
panel "${lb[@]}"
bg+=(-fill "$wood_dark"
     -draw "roundrectangle $((prys[0] - 4)),$((prys[1] - 4)) $((prys[0] + prys[2] + 3)),$((prys[1] + prys[3] + 3)) 6,6"
     # The medallion: a brass mill wheel.
     -fill "$brass" -draw "circle 44,44 44,4" -fill "$wood_dark" -draw "circle 44,44 44,10"
     -stroke "$brass" -strokewidth 4 -fill none -draw "circle 44,44 44,18"
     -draw "line 44,16 44,72" -draw "line 16,44 72,44" -draw "line 24,24 64,64" -draw "line 24,64 64,24"
     -stroke none -fill "$brass" -draw "circle 44,44 44,38"
     -font DejaVu-Serif-Bold -pointsize 18 -fill "$parchment" -annotate +100+34 "Tajemnica starego młyna"
     -font DejaVu-Serif -pointsize 12 -annotate +$((lb[0] + 8))+$((lb[1] - 12)) "Ekwipunek"
     -strip "$work/background.png")
convert "${bg[@]}"
convert "$work/background.png" "${jpeg[@]}" "$work/background.jpg"

# --- Buttons: each drawn on the colour it sits on, normal and highlighted. ----------------
# button NAME WIDTH HEIGHT BACKGROUND SHAPE(round|square|bar) GLYPH HIGHLIGHT(0|1)
button() {
  local name=$1 w=$2 h=$3 under=$4 shape=$5 glyph=$6 lit=$7
  local face='#8a5a30' rim='#2e1c0f' mark="$parchment"
  if [ "$lit" = 1 ]; then face="$brass"; mark="$wood_dark"; fi
  local body
  case $shape in
    round) body="circle $((w / 2)),$((h / 2)) $((w / 2)),1" ;;
    square) body="roundrectangle 1,1 $((w - 2)),$((h - 2)) 5,5" ;;
    bar) body="roundrectangle 1,1 $((w - 2)),$((h - 2)) 12,12" ;;
  esac
  local cx=$((w / 2)) cy=$((h / 2))
  local draw=()
  case $glyph in
    close) draw=(-stroke "$mark" -strokewidth 2 -draw "line $((cx - 4)),$((cy - 4)) $((cx + 4)),$((cy + 4))"
                 -draw "line $((cx - 4)),$((cy + 4)) $((cx + 4)),$((cy - 4))" -stroke none) ;;
    mini) draw=(-fill "$mark" -draw "rectangle $((cx - 5)),$((cy + 2)) $((cx + 5)),$((cy + 4))") ;;
    menu) draw=(-fill "$mark" -draw "polygon $((cx - 6)),$((cy - 3)) $((cx + 6)),$((cy - 3)) $cx,$((cy + 5))") ;;
    up) draw=(-fill "$mark" -draw "polygon $cx,$((cy - 8)) $((cx + 8)),$((cy + 6)) $((cx - 8)),$((cy + 6))") ;;
    down) draw=(-fill "$mark" -draw "polygon $cx,$((cy + 8)) $((cx + 8)),$((cy - 6)) $((cx - 8)),$((cy - 6))") ;;
    left) draw=(-fill "$mark" -draw "polygon $((cx - 8)),$cy $((cx + 6)),$((cy - 8)) $((cx + 6)),$((cy + 8))") ;;
    right) draw=(-fill "$mark" -draw "polygon $((cx + 8)),$cy $((cx - 6)),$((cy - 8)) $((cx - 6)),$((cy + 8))") ;;
    *) draw=(-font DejaVu-Sans-Bold -pointsize "$([ ${#glyph} -gt 1 ] && echo 13 || echo 12)" -fill "$mark"
             -gravity center -annotate +0+0 "$glyph") ;;
  esac
  convert -size "${w}x${h}" "xc:$under" -fill "$rim" -draw "$body" \
    -fill "$face" -stroke "$rim" -strokewidth 1 -draw "$body" -stroke none "${draw[@]}" \
    "${jpeg[@]}" "$work/$name.jpg"
}
for lit in 0 1; do
  n=$((lit + 1))
  button "PClose_$n" 22 22 "$wood_dark" round close "$lit"
  button "PMini_$n" 22 22 "$wood_dark" round mini "$lit"
  button "PMenu_$n" 22 22 "$wood_dark" round menu "$lit"
  for i in 1 2 3 4; do button "P${i}_$n" 22 22 "$parchment" square "$i" "$lit"; done
  button "PG_$n" 32 32 "$parchment" square up "$lit"
  button "PD_$n" 32 32 "$parchment" square down "$lit"
  button "Pl_$n" 32 32 "$parchment" square left "$lit"
  button "PP_$n" 32 32 "$parchment" square right "$lit"
  button "PEnd_$n" 120 30 "$parchment" bar KONIEC "$lit"
  button "PItem_$n" 120 30 "$parchment" bar DALEJ "$lit"
done
# The banner's warning sign: a brass triangle on the dark strip.
convert -size 22x20 "xc:$wood_dark" -fill "$brass" -draw 'polygon 11,1 21,19 1,19' \
  -fill "$wood_dark" -draw 'rectangle 10,6 12,13' -draw 'rectangle 10,15 12,17' \
  "${jpeg[@]}" "$work/PUwaga.jpg"

# --- The skin file. ----------------------------------------------------------------------
skin="$work/skin.ski"
: > "$skin"
line() { printf '%s\r\n' "$1" >> "$skin"; }
hex() { xxd -p -u "$1" | tr -d '\n'; }
section() {
  [ -s "$skin" ] && printf '\r\n' >> "$skin"
  line "[$1]"
}
area() { line "S=$3"; line "W=$4"; line "T=$2"; line "L=$1"; }
font() { line "FColor=$1"; line "FName=Verdana"; line "FSize=8"; }
pictures() { line "MP1=$(hex "$work/${1}_1.jpg")"; line "MP2=$(hex "$work/${1}_2.jpg")"; }

section Skin
line "En=1"
line "Maska=$(hex "$work/mask.bmp")"
line "Skin=$(hex "$work/background.jpg")"
section PC1
area "${pc1[@]}"
line "Border=0"
line "Color=$parchment_colour"
section OP1
area "${op1[@]}"
line "Flat=1"
line "Color=$parchment_colour"
font "$ink_colour"
section PRys
area "${prys[@]}"
line "Border=4"
line "RColor=$picture_colour"
line "Color=$frame_colour"
# Window buttons on the title strip, right end.
for entry in "PClose 20 620" "PMini 20 564" "PMenu 20 592"; do
  read -r name top left <<<"$entry"
  section "$name"; line "T=$top"; line "L=$left"; pictures "$name"
done
# Choice buttons and directions on their action pages.
for entry in "P1 8 6" "P2 38 6" "P3 68 6" "P4 98 6" "PG 6 94" "PD 92 94" "Pl 49 52" "PP 49 136" \
            "PEnd 50 50" "PItem 50 50"; do
  read -r name top left <<<"$entry"
  section "$name"; line "T=$top"; line "L=$left"; pictures "$name"
done
section PUwaga
line "T=$((banner_top + 8))"
line "L=40"
line "MP1=$(hex "$work/PUwaga.jpg")"
section PMove
area "${pmove[@]}"
for entry in "L1 11" "L2 41" "L3 71" "L4 101"; do
  read -r name top <<<"$entry"
  section "$name"; line "T=$top"; line "L=36"; font "$ink_colour"
done
section LM
line "T=$((banner_top + 11))"
line "L=72"
font clCream
section LB
area "${lb[@]}"
line "Flat=1"
line "Color=$parchment_colour"
font "$ink_colour"
printf '\r\n' >> "$skin"

"$tool" skin-pack "$skin" "$output"
if [ -n "${TW_SKIN_PREVIEW:-}" ]; then
  convert "$work/background.png" "$work/mask.bmp" -alpha off -compose CopyOpacity -composite \
    "$TW_SKIN_PREVIEW"
fi
ls -l "$output"
