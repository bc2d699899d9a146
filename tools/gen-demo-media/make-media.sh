#!/usr/bin/env bash
# Draws and records every media file of the demo game into demo/media/ (or the folder given as
# the first argument): pictures drawn with ImageMagick's primitives, sounds synthesised by sox,
# voice lines spoken by espeak-ng, and the background tune written by make-midi.py. All of it is
# our own; the outputs are committed, so run this only after changing the art.
#
# The demo shows every kind of media the player reads: JPEG, BMP and ICO pictures, an animated
# GIF, WAV sounds, MIDI music and 32 x 32 item icons.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/demo/media}"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pictures fit the picture frame (241 x 249 inside the default skin's frame).
size=240x240
jpeg=(-strip -quality 72 -sampling-factor 2x2)

# A dusk sky over a ground line at $2 in the colour $3, into $1 (an MPC work file).
sky() {
  convert -size $size gradient:'#1b2344-#d9875a' \
    -fill "$3" -draw "rectangle 0,$2 239,239" "$1"
}

# A scene: a background made by a function above or a plain colour, then -draw primitives.
# Usage: scene OUT.jpg BACKGROUND_FILE DRAW...
scene() {
  local target=$1 background=$2
  shift 2
  convert "$background" "$@" "${jpeg[@]}" "$out/$target"
}

# --- Still pictures (JPEG) ---------------------------------------------------------------

# Start: the village at dusk, the mill far away on the hill.
sky "$work/wies.mpc" 165 '#3d4a24'
scene wies.jpg "$work/wies.mpc" \
  -fill '#f3e9b5' -draw 'circle 190,40 201,40' \
  -fill '#2a2f1c' -draw 'polygon 120,165 170,120 239,135 239,165' \
  -fill '#4a3526' -draw 'rectangle 196,110 222,134' -fill '#2b1e16' -draw 'polygon 192,112 209,96 226,112' \
  -fill none -stroke '#2b1e16' -strokewidth 2 -draw 'circle 192,126 192,136' -stroke none \
  -fill '#6b4a33' -draw 'rectangle 20,140 80,185' -fill '#3a2418' -draw 'polygon 12,142 50,110 88,142' \
  -fill '#ffd36b' -draw 'rectangle 32,152 44,164' -draw 'rectangle 56,152 68,164' \
  -fill '#5c3f2c' -draw 'rectangle 95,150 135,190' -fill '#3a2418' -draw 'polygon 88,152 115,128 142,152' \
  -fill '#ffd36b' -draw 'rectangle 108,162 120,174' \
  -fill '#8a7b55' -draw 'polygon 150,239 170,165 178,165 200,239'

# The inn: wooden walls, a fire, a table with tankards.
scene karczma.jpg "xc:#5a3a22[$size]" \
  -fill '#4a2e1a' -draw 'rectangle 0,0 239,30' -draw 'rectangle 0,80 239,84' -draw 'rectangle 0,130 239,134' \
  -fill '#2e1d12' -draw 'rectangle 0,180 239,239' \
  -fill '#6d6d6d' -draw 'rectangle 150,70 230,180' -fill '#1a1a1a' -draw 'rectangle 165,110 215,180' \
  -fill '#ff8a1e' -draw 'polygon 172,180 180,140 190,165 198,130 207,180' \
  -fill '#ffd84a' -draw 'polygon 182,180 190,155 198,180' \
  -fill '#8b5a32' -draw 'rectangle 20,170 140,182' -draw 'rectangle 30,182 38,225' -draw 'rectangle 122,182 130,225' \
  -fill '#c9c9b8' -draw 'rectangle 45,150 60,170' -draw 'rectangle 95,150 110,170' \
  -fill '#f2e6c0' -draw 'rectangle 45,146 60,152' -draw 'rectangle 95,146 110,152' \
  -fill '#ffe08a' -draw 'circle 80,50 80,58' -stroke '#2e1d12' -draw 'line 80,0 80,42'

# The crossroads: three roads and a signpost.
sky "$work/rozstaje.mpc" 120 '#4c6b2c'
scene rozstaje.jpg "$work/rozstaje.mpc" \
  -fill '#2c3d1a' -draw 'polygon 0,120 0,90 30,80 60,95 70,120' \
  -fill '#9a8a62' -draw 'polygon 100,239 140,239 124,120 118,120' \
  -draw 'polygon 0,170 0,190 121,150 121,140' -draw 'polygon 239,160 239,178 121,150 121,140' \
  -fill '#3a2a1a' -draw 'polygon 150,125 165,100 180,125' -draw 'rectangle 160,110 172,125' \
  -fill '#5c3f2c' -draw 'rectangle 60,150 66,215' \
  -draw 'polygon 66,152 100,152 108,159 100,166 66,166' -draw 'polygon 60,172 28,172 20,179 28,186 60,186'

# The forest: trunks, crowns, ferns and mushrooms.
scene las.jpg "xc:#17301a[$size]" \
  -fill '#22431f' -draw 'rectangle 0,170 239,239' \
  -fill '#3b2a1c' -draw 'rectangle 30,40 44,190' -draw 'rectangle 120,20 136,200' -draw 'rectangle 200,50 212,185' \
  -fill '#2f5d2a' -draw 'circle 37,45 37,10' -draw 'circle 128,30 128,-10' -draw 'circle 206,55 206,25' \
  -fill '#4f8a3a' -draw 'polygon 60,200 75,170 90,200' -draw 'polygon 150,210 168,175 186,210' \
  -fill '#f0e6d2' -draw 'rectangle 98,200 102,212' -draw 'rectangle 110,204 114,216' \
  -fill '#b5331f' -draw 'ellipse 100,200 9,5 180,360' -draw 'ellipse 112,204 8,5 180,360' \
  -fill '#ffffff' -draw 'point 97,197' -draw 'point 103,198' -draw 'point 110,201'

# The clearing: light, grass, something glitters in the north.
sky "$work/polana.mpc" 110 '#6c9a3a'
scene polana.jpg "$work/polana.mpc" \
  -fill '#1f3a1c' -draw 'polygon 0,110 0,30 25,60 40,20 60,70 80,35 95,110' \
  -draw 'polygon 160,110 175,40 195,75 215,25 239,60 239,110' \
  -fill '#8bbf4a' -draw 'ellipse 120,180 90,25 0,360' \
  -fill '#fff6a8' -draw 'polygon 120,120 124,130 134,132 124,136 120,146 116,136 106,132 116,130' \
  -fill '#4e7a2a' -draw 'polygon 20,239 30,200 40,239' -draw 'polygon 200,239 210,205 220,239'

# The wolf between the trees, eyes shining.
scene wilk.jpg "xc:#142414[$size]" \
  -fill '#1f3a1c' -draw 'rectangle 0,180 239,239' \
  -fill '#2b2016' -draw 'rectangle 10,0 26,200' -draw 'rectangle 210,0 224,200' \
  -fill '#6e6e72' -draw 'polygon 60,190 70,140 100,120 150,118 175,100 185,80 192,95 200,82 205,105 215,120 205,135 180,138 172,150 175,190 163,190 158,158 110,160 100,190 88,190 92,160 75,160 72,190' \
  -fill '#4a4a4e' -draw 'polygon 60,150 40,135 35,140 58,160' \
  -fill '#ffde3a' -draw 'circle 196,110 199,110' \
  -fill '#fff6a8' -draw 'polygon 120,205 123,212 130,214 123,216 120,223 117,216 110,214 117,212'

# The river: fast water, the mill on the far bank.
sky "$work/rzeka.mpc" 95 '#3e5e2a'
scene rzeka.jpg "$work/rzeka.mpc" \
  -fill '#4a3526' -draw 'rectangle 160,60 200,95' -fill '#2b1e16' -draw 'polygon 155,62 180,42 205,62' \
  -fill '#2f6ea0' -draw 'polygon 0,120 239,105 239,200 0,215' \
  -fill none -stroke '#a8d4f0' -strokewidth 2 \
  -draw 'bezier 10,140 40,130 70,150 100,140' -draw 'bezier 120,130 150,120 180,140 210,128' \
  -draw 'bezier 30,180 60,170 90,190 120,178' -draw 'bezier 140,170 170,160 200,180 230,166' -stroke none \
  -fill '#5c4a2c' -draw 'polygon 0,215 239,200 239,239 0,239'

# Before the mill door: stone, iron-bound oak, the wheel at the side.
scene mlyn.jpg "xc:#77736a[$size]" \
  -fill '#8a857a' -draw 'rectangle 0,0 110,40' -draw 'rectangle 120,50 239,90' -draw 'rectangle 0,100 70,140' \
  -fill '#2f3a44' -draw 'polygon 0,0 239,0 239,20 0,30' \
  -fill '#5a3a22' -draw 'roundrectangle 60,70 160,230 6,6' \
  -fill '#2b2b2b' -draw 'rectangle 60,100 160,108' -draw 'rectangle 60,180 160,188' \
  -draw 'circle 140,150 140,156' -fill '#111111' -draw 'rectangle 138,152 142,164' \
  -fill none -stroke '#4a3018' -strokewidth 8 -draw 'circle 239,170 239,230' -stroke none \
  -fill '#3d3a33' -draw 'rectangle 0,230 239,239'

# Darkness inside: hardly anything to see.
scene ciemnosc.jpg "xc:#0a0a0c[$size]" \
  -fill '#16161a' -draw 'ellipse 70,190 40,18 0,360' -draw 'ellipse 170,200 50,20 0,360' \
  -fill '#1e1e22' -draw 'rectangle 110,20 130,239' \
  -fill '#303036' -draw 'rectangle 0,0 239,4'

# The attic: beams, a hole in the roof, an owl in the moonlight.
scene strych.jpg "xc:#23201d[$size]" \
  -fill '#3c2e22' -draw 'polygon 0,239 120,20 239,239 225,239 120,45 15,239' \
  -draw 'rectangle 0,200 239,210' \
  -fill '#9fb3c8' -draw 'polygon 150,70 175,60 185,95 160,100' \
  -fill '#6b5a45' -draw 'ellipse 168,150 22,32 0,360' -draw 'circle 168,112 168,94' \
  -fill '#ffe27a' -draw 'circle 161,110 161,104' -draw 'circle 176,110 176,104' \
  -fill '#1a1410' -draw 'circle 161,110 161,107' -draw 'circle 176,110 176,107' \
  -fill '#c29a4a' -draw 'polygon 166,118 170,118 168,124'

# The cellar: stairs, flour sacks, the chest in the lantern light.
scene piwnica.jpg "xc:#2a231c[$size]" \
  -fill '#4a3e30' -draw 'circle 120,140 120,40' \
  -fill '#6e5b42' -draw 'rectangle 0,30 60,40' -draw 'rectangle 0,60 80,70' -draw 'rectangle 0,90 100,100' \
  -fill '#e8e0cc' -draw 'ellipse 185,185 28,34 0,360' -draw 'ellipse 210,200 22,28 0,360' \
  -fill '#6b4424' -draw 'rectangle 90,160 160,205' -fill '#4a2c14' -draw 'roundrectangle 88,145 162,165 8,8' \
  -fill '#c9a23a' -draw 'rectangle 121,165 129,178' \
  -fill '#1c1712' -draw 'rectangle 0,205 239,239'

# The treasure: an open chest and a purse of silver.
scene skarb.jpg "xc:#2a231c[$size]" \
  -fill '#5a4a36' -draw 'circle 120,130 120,20' \
  -fill '#4a2c14' -draw 'polygon 60,120 180,120 190,80 50,80' \
  -fill '#6b4424' -draw 'rectangle 60,120 180,190' \
  -fill '#d8d8e0' -draw 'circle 90,118 90,110' -draw 'circle 110,114 110,106' -draw 'circle 130,118 130,110' \
  -draw 'circle 150,114 150,106' -draw 'circle 170,118 170,111' \
  -fill '#8a6a3a' -draw 'ellipse 120,208 26,20 0,360' -fill '#6a4a2a' -draw 'rectangle 112,184 128,192' \
  -fill '#d8d8e0' -draw 'circle 150,215 150,209'

# Home: a warm stove and a bed.
scene dom.jpg "xc:#6a4a30[$size]" \
  -fill '#4a3220' -draw 'rectangle 0,180 239,239' \
  -fill '#e8dcc0' -draw 'rectangle 20,60 100,190' -fill '#b8a888' -draw 'rectangle 20,60 100,72' \
  -fill '#1a1210' -draw 'rectangle 40,140 80,180' -fill '#ff8a1e' -draw 'polygon 44,180 52,155 60,170 68,150 76,180' \
  -fill '#8b5a32' -draw 'rectangle 130,150 230,185' -fill '#d8c8a0' -draw 'rectangle 135,135 225,152' \
  -fill '#f0ece0' -draw 'ellipse 150,135 14,8 0,360' \
  -fill '#26304a' -draw 'rectangle 150,40 200,90' -fill '#f3e9b5' -draw 'circle 185,55 185,61'

# --- The BMP picture: the wayside shrine (8-bit palette, no compression) --------------------
sky "$work/kapliczka.mpc" 185 '#5a8a34'
convert "$work/kapliczka.mpc" \
  -fill '#bdb6a4' -draw 'rectangle 105,90 135,200' \
  -fill '#8a8270' -draw 'rectangle 98,195 142,205' \
  -fill '#4a5a7a' -draw 'rectangle 110,100 130,130' \
  -fill '#7a3a22' -draw 'polygon 95,95 120,65 145,95' \
  -fill '#3a2a1a' -draw 'rectangle 118,50 122,68' -draw 'rectangle 113,55 127,58' \
  -fill '#f0e6c8' -draw 'circle 120,115 120,108' \
  -fill '#e04a6a' -draw 'circle 90,200 90,196' -draw 'circle 150,203 150,199' -draw 'circle 80,210 80,207' \
  -fill '#f0d04a' -draw 'circle 160,212 160,208' -draw 'circle 100,214 100,211' \
  -strip -colors 64 -type Palette -compress None "BMP3:$out/kapliczka.bmp"

# --- The ICO picture: the lantern, big enough to show on its own --------------------------
draw_lantern() {  # $1 = size in pixels, $2 = output
  convert -size 128x128 xc:none \
    -fill '#2b2b2b' -draw 'rectangle 58,6 70,16' -fill none -stroke '#2b2b2b' -strokewidth 5 \
    -draw 'arc 44,4 84,36 180,360' -stroke none \
    -fill '#3a3a3a' -draw 'polygon 34,34 94,34 84,22 44,22' \
    -fill '#ffcf4a' -draw 'rectangle 40,34 88,104' -fill '#fff3b0' -draw 'ellipse 64,74 9,16 0,360' \
    -fill '#ff9a1e' -draw 'ellipse 64,80 5,9 0,360' \
    -fill '#3a3a3a' -draw 'rectangle 36,34 42,106' -draw 'rectangle 86,34 92,106' \
    -draw 'rectangle 30,104 98,116' -draw 'rectangle 60,34 68,40' \
    -resize "$1x$1" -strip "$2"
}
draw_lantern 128 "$work/latarnia128.png"
convert "$work/latarnia128.png" "$out/latarnia.ico"

# --- Item icons, 32 x 32 ------------------------------------------------------------------
draw_lantern 32 "$work/ikona-latarnia.png"
convert "$work/ikona-latarnia.png" "$out/ikona-latarnia.ico"

convert -size 32x32 xc:none \
  -fill none -stroke '#8a5a2a' -strokewidth 3 -draw 'circle 10,10 10,4' -stroke none \
  -fill '#8a5a2a' -draw 'rectangle 14,14 29,18' -draw 'rectangle 24,18 27,24' -draw 'rectangle 19,18 22,22' \
  -draw 'polygon 12,12 16,12 16,16 12,16' -strip "$out/ikona-klucz.ico"

convert -size 32x32 xc:none \
  -fill '#8a6a3a' -draw 'ellipse 16,21 12,10 0,360' -fill '#6a4a2a' -draw 'rectangle 11,8 21,12' \
  -draw 'polygon 10,8 22,8 24,4 8,4' \
  -fill '#d8d8e0' -draw 'circle 24,26 24,22' -fill '#a0a0b0' -draw 'circle 24,26 24,24' \
  -strip "$out/ikona-sakiewka.ico"

# --- The animation: the mill wheel turning in the stream ----------------------------------
convert -size $size xc:'#6f6a60' \
  -fill '#858075' -draw 'rectangle 0,20 90,60' -draw 'rectangle 0,90 70,130' \
  -fill '#2f3a44' -draw 'rectangle 0,0 239,12' \
  -fill '#2f6ea0' -draw 'rectangle 0,190 239,239' "$work/kolo-tlo.png"
convert -size 200x200 xc:none -fill none -stroke '#4a3018' -strokewidth 10 \
  -draw 'circle 100,100 100,20' -strokewidth 6 \
  -draw 'line 100,20 100,180' -draw 'line 20,100 180,100' \
  -draw 'line 43,43 157,157' -draw 'line 43,157 157,43' -stroke none \
  -fill '#6b4424' -draw 'circle 100,100 100,86' \
  -draw 'rectangle 92,6 108,26' -draw 'rectangle 92,174 108,194' \
  -draw 'rectangle 6,92 26,108' -draw 'rectangle 174,92 194,108' \
  "$work/kolo.png"
frames=()
for i in 0 1 2 3 4 5; do
  angle=$((i * 15))
  convert "$work/kolo-tlo.png" \( "$work/kolo.png" -virtual-pixel transparent -distort SRT "$angle" \) \
    -geometry +40+45 -composite \
    -fill '#a8d4f0' -draw "rectangle $((i * 40 % 240)),200 $((i * 40 % 240 + 30)),203" \
    -draw "rectangle $(((i * 40 + 120) % 240)),220 $(((i * 40 + 120) % 240 + 30)),223" \
    "$work/kolo-$i.png"
  frames+=("$work/kolo-$i.png")
done
convert -delay 15 -loop 0 "${frames[@]}" -colors 32 -layers Optimize -strip "$out/kolo.gif"

# --- Sounds: 11025 Hz, 16-bit, mono WAV ---------------------------------------------------
wav=(-r 11025 -b 16 -c 1)
synth() {  # synth OUT.wav SOX-SYNTH-AND-EFFECTS...
  local target=$1
  shift
  sox -R -n "${wav[@]}" "$out/$target" "$@"
}

# A tankard set on the table: two clinks.
sox -R -n "${wav[@]}" "$work/clink.wav" synth 0.25 sine 2350 sine 3510 remix - fade q 0 0.25 0.24 gain -6
sox "$work/clink.wav" "$work/clink.wav" "$out/kufel.wav" pad 0 0.1

# Birds: three rising chirps.
sox -R -n "${wav[@]}" "$work/chirp.wav" synth 0.12 sine 2800-4200 fade q 0.01 0.12 0.04 gain -8 pad 0 0.15
sox "$work/chirp.wav" "$work/chirp.wav" "$work/chirp.wav" "$out/ptaki.wav"

# The shrine's little bell.
synth dzwonek.wav synth 1.6 sine 660 sine 1650 sine 2480 remix - fade q 0 1.6 1.5 gain -4

# The wolf's growl.
synth warczenie.wav synth 1.3 brownnoise lowpass 260 tremolo 22 80 fade q 0.2 1.3 0.4 gain -n -3

# The river.
synth woda.wav synth 2.2 pinknoise lowpass 1400 tremolo 0.8 40 fade q 0.4 2.2 0.6 gain -3

# The mill door creaking.
synth skrzyp.wav synth 1.0 sawtooth 210-140 tremolo 28 90 lowpass 1500 fade q 0.05 1.0 0.3 gain -10

# The key turning in the lock: two clicks.
sox -R -n "${wav[@]}" "$work/click.wav" synth 0.04 whitenoise gain -8 highpass 1500 fade q 0 0.04 0.03 pad 0 0.18
sox "$work/click.wav" "$work/click.wav" "$out/zamek.wav"

# The owl: two hoots.
sox -R -n "${wav[@]}" "$work/hoot.wav" synth 0.45 sine 420-370 fade q 0.08 0.45 0.25 gain -6 pad 0 0.12
sox "$work/hoot.wav" "$work/hoot.wav" "$out/sowa.wav"

# The fanfare at the treasure: A, C sharp, E, A.
notes=()
for step in "440 0.16" "554 0.16" "659 0.16" "880 0.5"; do
  read -r pitch length <<<"$step"
  sox -R -n "${wav[@]}" "$work/note-$pitch.wav" synth "$length" triangle "$pitch" \
    fade q 0.01 "$length" 0.05 gain -8
  notes+=("$work/note-$pitch.wav")
done
sox "${notes[@]}" "$out/fanfara.wav"

# A splash into the river.
synth plusk.wav synth 0.9 whitenoise lowpass 2200 fade q 0.01 0.9 0.85 gain -4

# A fall down the stairs: a thud.
synth upadek.wav synth 0.6 sine 90-40 fade q 0 0.6 0.5 gain -n -3

# --- Voice lines (espeak-ng, Polish) --------------------------------------------------------
speak() {  # speak OUT.wav TEXT (UTF-8)
  espeak-ng -v pl -s 135 -p 35 -w "$work/voice.wav" "$2"
  sox -R "$work/voice.wav" "${wav[@]}" "$out/$1" gain -8 rate 11025 gain -n -3
}
speak karczmarz.wav "Weź moją latarnię. Przyda ci się."
speak dobranoc.wav "Dobranoc."

# --- Music ----------------------------------------------------------------------------------
python3 "$here/make-midi.py" "$out/melodia.mid"

du -ch "$out"/* | tail -n 1
