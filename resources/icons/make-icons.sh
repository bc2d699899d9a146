#!/usr/bin/env bash
# Draws the PNG icons (hicolor 32, 48 and 128 pixels) with ImageMagick's primitives, the same
# shapes as the hand-written talewright.svg: a brass cog wheel over an open book. The PNGs are
# committed; run this after changing the art (and change the SVG to match).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
teeth=()
for angle in 0 45 90 135; do
  teeth+=(-draw "translate 64,50 rotate $angle rectangle -7,-46 7,46")
done
convert -size 128x128 xc:none -fill '#8a5a1e' "${teeth[@]}" \
  -fill '#c8963c' -stroke '#8a5a1e' -strokewidth 3 -draw 'circle 64,50 64,16' \
  -fill none -draw 'circle 64,50 64,28' -stroke none -fill '#4a2e1a' -draw 'circle 64,50 64,41' \
  -fill '#4a2e1a' -draw 'path "M10,86 Q37,76 64,88 Q91,76 118,86 L118,120 Q91,110 64,122 Q37,110 10,120 Z"' \
  -fill '#f4ead0' -stroke '#8a6a3a' -strokewidth 1.5 \
  -draw 'path "M15,84 Q40,74 62,86 L62,116 Q40,106 15,114 Z"' \
  -draw 'path "M113,84 Q88,74 66,86 L66,116 Q88,106 113,114 Z"' \
  -fill none -stroke '#b0a080' \
  -draw 'path "M22,92 Q40,85 56,93"' -draw 'path "M22,99 Q40,92 56,100"' \
  -draw 'path "M22,106 Q40,99 56,107"' -draw 'path "M106,92 Q88,85 72,93"' \
  -draw 'path "M106,99 Q88,92 72,100"' -draw 'path "M106,106 Q88,99 72,107"' \
  "$work/icon.png"
for size in 32 48 128; do
  convert "$work/icon.png" -resize "${size}x${size}" -strip "PNG32:$here/talewright-$size.png"
done
