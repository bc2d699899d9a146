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
