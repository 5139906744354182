#!/usr/bin/env bash
# Draws the program's small icons once (the results are kept in the
# repository): the two electrodes as concentric circles and the electron's
# red path curving from the cathode to the anode; 32 x 32 pixels, 16
# colours, as electron-capacitor.svg draws it for the larger sizes.
set -euo pipefail
cd "$(dirname "$0")"

convert -size 32x32 xc:none \
  -stroke black -strokewidth 1 -fill '#f0f0f0' -draw 'circle 15.5,15.5 15.5,1' \
  -fill '#b9d1ea' -draw 'circle 15.5,15.5 15.5,12.5' \
  -stroke '#ff0000' -strokewidth 2 -fill none \
  -draw 'path "M 19,15.5 C 23,15 26,11 25,5"' \
  -colors 16 PNG8:MAINICON.png
# The menus' 16 x 16, sampled from the design by nearest neighbour so its
# pixels stay sharp. The larger sizes are rendered from electron-capacitor.svg
# at build time (cmake/Packaging.cmake).
mkdir -p hicolor
convert MAINICON.png -sample 16x16 PNG8:hicolor/16x16.png
# The Windows icon: the two hand-made sizes and the drawing rendered at 48
# and 256 px, the 256 px image kept as PNG inside the icon, as Windows
# expects at that size.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" electron-capacitor.svg -o "$work/$size.png"
done
convert hicolor/16x16.png MAINICON.png "$work/48.png" "$work/256.png" MAINICON.ico
