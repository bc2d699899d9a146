#!/usr/bin/env bash
# Rebuilds the skin picture fixtures with ImageMagick. Run from anywhere: ./make.sh.
set -euo pipefail
cd "$(dirname "$0")"

# A 400 x 300 mask: white corners (the transparent colour), a black rounded body inside.
convert -size 400x300 xc:white -fill black -draw "roundrectangle 10,10 389,289 40,40" \
  -type bilevel BMP3:mask_400x300.bmp
# A mask of one single colour: no outline at all.
convert -size 120x80 xc:white -type bilevel BMP3:mask_single_colour.bmp
# Button pictures as skins carry them: progressive JPEGs of two sizes and colours.
convert -size 30x20 xc:'#3060C0' -interlace Plane -quality 90 button_blue_30x20.jpg
convert -size 30x20 xc:'#C03030' -interlace Plane -quality 90 button_red_30x20.jpg
convert -size 44x26 xc:'#30A040' -interlace Plane -quality 90 button_green_44x26.jpg
# A baseline JPEG background and a warning picture.
convert -size 200x150 gradient:'#8090A0'-'#D0D8E0' -quality 85 background_200x150.jpg
convert -size 21x19 xc:'#F0C000' -interlace Plane -quality 90 warning_21x19.jpg
# The first half of a JPEG: starts right, ends early.
head -c 300 background_200x150.jpg >truncated.jpg
# A picture that is no JPEG and no BMP.
convert -size 16x16 xc:'#808080' not_jpeg.png

# One outline in every kind of bitmap a mask may be: white around a disc of dark colours
# (26 of them, so that the palette kinds need their depth), the 1-bit one thresholded.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 41x31 xc:white +antialias -fill black -draw "circle 20,15 20,3" "$work/disc.png"
convert -size 41x31 gradient:'#200060'-'#602000' "$work/gradient.png"
convert "$work/gradient.png" "$work/disc.png" -compose Lighten -composite "$work/colours.png"
convert "$work/colours.png" -threshold 50% -type bilevel BMP3:mask_disc_1bit.bmp
convert "$work/colours.png" -colors 16 -type palette -compress none BMP3:mask_disc_4bit.bmp
convert "$work/colours.png" -type palette -compress none BMP3:mask_disc_8bit.bmp
convert "$work/colours.png" -type palette -compress RLE BMP3:mask_disc_8bit_rle.bmp
convert "$work/colours.png" -define bmp:subtype=RGB555 BMP:mask_disc_16bit.bmp
convert "$work/colours.png" -type truecolor BMP3:mask_disc_24bit.bmp
convert "$work/colours.png" -type truecoloralpha BMP:mask_disc_32bit_alpha.bmp
convert "$work/colours.png" -type truecolor BMP2:mask_disc_os2.bmp
# A near-white pixel next to white: the only pixel of the window.
convert -size 8x4 xc:white -fill '#FEFFFF' -draw 'point 3,2' -type truecolor BMP3:mask_near_white.bmp
# Two runs in one row, and a run that reaches the right edge.
convert -size 9x2 xc:white -fill black -draw 'point 1,0' -draw 'point 2,0' -fill blue \
  -draw 'point 6,0' -fill red -draw 'line 6,1 8,1' -type truecolor BMP3:mask_runs.bmp
# The screen's colour is the top-left pixel's, whatever the other corners show.
convert -size 6x3 xc:white -fill black -draw 'point 0,0' -type truecolor \
  BMP3:mask_top_left_black.bmp
