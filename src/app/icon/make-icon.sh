#!/usr/bin/env bash
# Draws the program's icon once (the results are kept in the repository):
# the two electrodes as concentric circles and the electron's red path
# curving from the cathode to the anode; 32 x 32 pixels, 16 colours.
set -euo pipefail
cd "$(dirname "$0")"

convert -size 32x32 xc:none \
  -stroke black -strokewidth 1 -fill '#f0f0f0' -draw 'circle 15.5,15.5 15.5,1' \
  -fill '#b9d1ea' -draw 'circle 15.5,15.5 15.5,12.5' \
  -stroke '#ff0000' -strokewidth 2 -fill none \
  -draw 'path "M 19,15.5 C 23,15 26,11 25,5"' \
  -colors 16 PNG8:MAINICON.png
convert MAINICON.png -colors 16 MAINICON.ico
# The desktop's other sizes, scaled from the design by nearest neighbour so
# its pixels stay sharp in menus (installed into the hicolor theme).
mkdir -p hicolor
for size in 16 48 64 128 256; do
  convert MAINICON.png -sample "${size}x$size" "PNG8:hicolor/${size}x$size.png"
done
