#!/usr/bin/env bash
# The Windows program under Wine in a real X server, as a user sees it: Start
# under a "," separator (a Russian locale) draws the electrodes and the
# default path on the screen, Close ends the program with status 0, and under
# a "." separator (LC_ALL=C) Start brings up the error box, whose caption and
# text are read through the window API (the picture may clip its last letter).
# The drawing on the screen has the red and black pixels of electron-trace's
# picture of the same run; the context menu's Copy puts that picture on the
# clipboard as CF_DIB and as PNG, read back by the probe; and at 144 dpi the
# drawing area is the tool's picture stretched by ImageMagick's point filter.
#   window_e2e_windows.sh RUNNER... PROGRAM.exe PROBE.exe TRACE.exe
# RUNNER runs a Windows program in the Wine prefix (CTest's emulator). With
# ELECTRON_E2E_SCREENSHOTS=FOLDER the screenshots are kept there.
# Exits 77 (skipped) when there is no Xvfb.
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: $0 RUNNER... PROGRAM.exe PROBE.exe TRACE.exe" >&2; exit 2; }
trace_exe=${*: -1}
probe_exe=${*: -2:1}
app=${*: -3:1}
runner=("${@:1:$#-3}")
keep=${ELECTRON_E2E_SCREENSHOTS:-}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
source "$(dirname "$0")/window_e2e_common.sh"
dpi_key='HKCU\Control Panel\Desktop'
restore_dpi() {  # the prefix's resolution back to the default 96 for the other tests
  "${runner[@]}" reg delete "$dpi_key" /v LogPixels /f >/dev/null 2>&1 || true
}
trap 'restore_dpi; cleanup' EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -z "$keep" ] || cp "$work/screen.png" "$keep/failure.png" 2>/dev/null || true
  exit 1
}

start_xvfb 1280x1024x24 display

# Wine takes the user's locale from LC_ALL; it keeps one for the whole
# prefix and takes it anew from each program it starts, so the probe runs
# under the program's.
probe() { LC_ALL=$locale "${runner[@]}" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# Wine's desktop process takes the screen's size and the prefix's resolution
# when it starts and lingers a few seconds after its last program: one left
# by an earlier test (another display) or by `reg add` (the resolution
# before the change) would give the window the wrong screen. So a launch
# waits until none is left, and the program starts a desktop of its own.
settle() {
  [ "${runner[1]:-}" = run ] && "${runner[0]}" idle "${runner[2]}"
  return 0
}

launch() {  # LOCALE
  locale=$1
  settle
  LC_ALL=$locale "${runner[@]}" "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  eventually probe client Form1 >/dev/null || fail "no window Form1"
  # The client area's place on the screen.
  read -r wx wy _ < <(probe client Form1)
  eventually painted || fail "the window was never painted"
}

painted() {  # the drawing area shows the window's colour, which a bare spot has
  shot
  background=$(screen_pixel $((wx + 8)) $((wy + 8)))
  [ "$(pixel 0 200)" = "$background" ] && [ "$background" != "srgb(0,0,0)" ]
}

shot() { import -window root "$work/screen.png"; }
screen_pixel() { convert "$work/screen.png" -format "%[pixel:p{$1,$2}]" info:; }
pixel() { screen_pixel $((wx + 248 + $1)) $((wy + 64 + $2)); }  # in the drawing area at 248, 64

# Pixels of COLOUR in a part of the drawing area: count, and their bounding box.
area() { convert "$work/screen.png" -crop "$1+$((wx + 248 + ${2%,*}))+$((wy + 64 + ${2#*,}))" +repage "$work/part.png"; }
count_of() { convert "$work/part.png" -fill black +opaque "$1" -fill white -opaque "$1" -format "%[fx:round(mean*w*h)]" info:; }
box_of() { convert "$work/part.png" -fill white +opaque "$1" -fill black -opaque "$1" -trim -format "%wx%h%O" info:; }

# Start with the defaults under ",".
launch ru_RU.UTF-8
click 136 324
red_at_end() { shot; [ "$(pixel 271 13)" = "srgb(255,0,0)" ]; }
eventually red_at_end || fail "last path pixel (271, 13) is $(pixel 271 13)"
[ "$(pixel 240 200)" = "srgb(255,0,0)" ] || fail "first path pixel (240, 200) is $(pixel 240 200)"
area 449x425 0,0
[ "$(count_of red)" = 332 ] || fail "$(count_of red) red pixels on the screen, not 332"
# The anode's outline spans the box (0,0)-(400,400), the cathode's (160,160)-(240,240).
[ "$(box_of black)" = "400x400+0+0" ] || fail "the black outlines span $(box_of black), not the anode's box"
area 120x120 140,140
[ "$(box_of black)" = "80x80+20+20" ] || fail "the cathode's outline spans $(box_of black) from (140, 140)"
for p in 0,200 200,0 399,200 200,399 160,200 200,160 200,239; do
  [ "$(pixel "${p%,*}" "${p#*,}")" = "srgb(0,0,0)" ] || fail "electrode outline at ($p) is $(pixel "${p%,*}" "${p#*,}")"
done
for p in 200,200 100,300 300,100 400,200; do
  [ "$(pixel "${p%,*}" "${p#*,}")" = "$background" ] || fail "($p) is $(pixel "${p%,*}" "${p#*,}"), not the window's $background"
done
[ -z "$keep" ] || cp "$work/screen.png" "$keep/start.png"
# The same pixels as the command-line tool's picture of the run (whose
# background is the design's colour, not the screen's).
area 449x425 0,0
(cd "$work" && "${runner[@]}" "$trace_exe" --separator , --png trace.png >/dev/null 2>&1) ||
  fail "electron-trace could not draw the run"
same_marks() {  # PICTURE WHAT [SIZE]: PICTURE has the red and black pixels of the tool's, stretched to SIZE
  local want="$work/trace.png"
  if [ -n "${3:-}" ]; then
    convert "$work/trace.png" -filter point -resize "$3!" "$work/want.png"
    want="$work/want.png"
  fi
  local size
  size=$(identify -format %wx%h "$1")
  [ "$size" = "$(identify -format %wx%h "$want")" ] || fail "$2 is $size, not $(identify -format %wx%h "$want")"
  for colour in red black; do
    convert "$want" -fill white +opaque $colour -fill black -opaque $colour "$work/traced.png"
    convert "$1" -fill white +opaque $colour -fill black -opaque $colour "$work/shown.png"
    differing=$(compare -metric AE "$work/traced.png" "$work/shown.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "$differing $colour pixels of $2 differ from electron-trace's picture"
  done
}
same_marks "$work/part.png" "the drawing area"

# Copy in the drawing area's context menu (a right-click, the first item):
# the clipboard's CF_DIB and PNG are the tool's picture, 449 x 425.
menu() {  # X Y in the client area: a right-click there, the menu left open
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 3
  sleep 0.5
}
copy_and_compare() {  # WHEN
  xdotool key Down Return
  copied() { probe clipboard dib >"$work/clip.ppm" && [ -s "$work/clip.ppm" ]; }
  eventually copied || fail "$1 the clipboard holds no CF_DIB"
  same_marks "$work/clip.ppm" "$1 the clipboard's CF_DIB"
  "${runner[@]}" "$probe_exe" clipboard png >"$work/clip.png" 2>/dev/null || fail "$1 the clipboard holds no PNG"
  same_marks "$work/clip.png" "$1 the clipboard's PNG"
}
menu 548 364
shot
[ -z "$keep" ] || cp "$work/screen.png" "$keep/menu.png"
copy_and_compare "at 96 dpi"

# Close ends the program with status 0.
close_ends_the_program

# Under "." the default "0,05" is rejected in a message box titled after the program.
launch C
click 136 324
eventually probe box electron-capacitor >"$work/box" || fail "no message box"
shot
[ -z "$keep" ] || cp "$work/screen.png" "$keep/error.png"
grep -qx "caption=electron-capacitor" "$work/box" || fail "the box's caption: $(cat "$work/box")"
grep -qx "text='0,05' is not a valid floating point value." "$work/box" || fail "the box's text: $(cat "$work/box")"
grep -qx "icon=yes" "$work/box" || fail "the box shows no icon: $(cat "$work/box")"
read -r okx oky < <(sed -n 's/^ok=//p' "$work/box")
xdotool mousemove "$okx" "$oky" click 1
closed() { ! probe box electron-capacitor >/dev/null; }
eventually closed || fail "the message box is still open after OK"
ended && fail "the program ended after the message box"
# The window works on: the boxes keep their texts, and Close still ends it.
shot
[ "$(pixel 200 200)" = "$background" ] || fail "the drawing area changed after the error"
click 136 436
eventually ended || fail "the program is still running after Close"

# At 144 dpi the window and its controls are 20/13 of the design's; the
# drawing area shows the tool's picture stretched to its 691 x 654 pixels,
# and Copy still gives the design's 449 x 425.
"${runner[@]}" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
launch ru_RU.UTF-8
read -r ax ay aw ah < <(probe area Form1)
read -r _ _ cw ch < <(probe client Form1)
[ "${aw}x$ah" = 691x654 ] || fail "at 144 dpi the drawing area is ${aw}x$ah, not 691x654"
((ax - wx + aw <= cw && ay - wy + ah <= ch)) ||
  fail "at 144 dpi the window's ${cw}x$ch client area cuts the drawing area (the screen Wine knows is too small)"
click 209 498  # Start
stretched() {
  shot
  convert "$work/screen.png" -crop "691x654+$ax+$ay" +repage "$work/part.png"
  [ "$(screen_pixel $((ax + 417)) $((ay + 20)))" = "srgb(255,0,0)" ]  # the last pixel (271, 13), stretched
}
eventually stretched || fail "at 144 dpi no path where its last pixel goes"
[ -z "$keep" ] || cp "$work/screen.png" "$keep/start-144dpi.png"
same_marks "$work/part.png" "the drawing area at 144 dpi" 691x654
menu 843 560
copy_and_compare "at 144 dpi"
click 209 670  # Close
eventually ended || fail "the program at 144 dpi is still running after Close"
echo "window end-to-end under Wine: passed"
