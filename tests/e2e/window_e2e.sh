#!/usr/bin/env bash
# The real program in a real X server: Start under a "," separator draws the
# electrodes and the default path on the screen, Close ends the program, and
# under a "." separator Start brings up the error box; Enter on the focused
# Start draws too, a run the pass bound ends says so in an information box,
# the context menu's Copy puts electron-trace's picture of the run on the
# clipboard and its Save Picture As… writes that PNG through the dialog; at
# 1.5 times the scale the drawing is the tool's picture stretched pixel for
# pixel, and at twice the scale the window is moved onto a 1280 x 1024 screen.
#   window_e2e.sh EXECUTABLE TRACE [SCREENSHOT]
#   (TRACE: electron-trace; SCREENSHOT: where to keep the window after Start,
#   and beside it the window with its context menu open)
# Exits 77 (skipped) when there is no Xvfb or no xclip.
set -euo pipefail

app=$1
trace=$2
keep=${3:-}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xclip >/dev/null || { echo "xclip is not installed: skipped"; exit 77; }
source "$(dirname "$0")/window_e2e_common.sh"
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb 1024x768x24 display
export QT_QPA_PLATFORM=xcb

launch() {  # LOCALE
  LC_ALL=$1 "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  window=$(timeout 10 xdotool search --sync --name '^Form1$' | head -n1) || fail "no window Form1"
  # The client area's place on the screen (without a window manager, the stored 170, 103).
  read -r wx wy < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  eventually shows 0 200 "srgb(240,240,240)" || fail "the window was never painted"
}

shows() {  # X Y COLOUR: a fresh screenshot has COLOUR there in the drawing area
  import -window root "$work/screen.png"
  [ "$(pixel "$1" "$2")" = "$3" ]
}

pixel() {  # X Y in the drawing area, which starts at 248, 64 of the client area
  convert "$work/screen.png" -format "%[pixel:p{$((wx + 248 + $1)),$((wy + 64 + $2))}]" info:
}

red_pixels() {
  convert "$work/screen.png" -crop "449x425+$((wx + 248))+$((wy + 64))" +repage -fill black +opaque red \
    -fill white -opaque red -format "%[fx:round(mean*w*h)]" info:
}

# Enter on the focused Start (Tab from Edit1) draws the default path; Clear wipes it.
launch ru_RU.UTF-8
xdotool key Tab Return
eventually shows 271 13 "srgb(255,0,0)" || fail "Enter on Start drew no path: (271, 13) is $(pixel 271 13)"
[ "$(red_pixels)" = 332 ] || fail "$(red_pixels) red pixels after Enter, not 332"
click 136 380
eventually shows 271 13 "srgb(240,240,240)" || fail "Clear left (271, 13) $(pixel 271 13)"

# Start with the defaults under ",".
click 136 324
eventually shows 271 13 "srgb(255,0,0)" || true
[ "$(pixel 271 13)" = "srgb(255,0,0)" ] || fail "last path pixel (271, 13) is $(pixel 271 13)"
[ "$(pixel 240 200)" = "srgb(255,0,0)" ] || fail "first path pixel (240, 200) is $(pixel 240 200)"
for p in 0,200 200,0 160,200 200,160; do
  [ "$(pixel "${p%,*}" "${p#*,}")" = "srgb(0,0,0)" ] || fail "electrode outline at ($p) is not black"
done
[ "$(pixel 200 200)" = "srgb(240,240,240)" ] || fail "cathode's inside is $(pixel 200 200)"
[ "$(red_pixels)" = 332 ] || fail "$(red_pixels) red pixels on the screen, not 332"
[ -z "$keep" ] || convert "$work/screen.png" -crop "749x544+$wx+$wy" +repage "$keep"

# The context menu on the drawing area: Copy puts the tool's picture of the
# same run on the clipboard, in the design's 449 x 425 pixels.
"$trace" --separator , --png "$work/tool.png" >/dev/null
menu() {  # SCALE: a right-click inside the drawing area, the menu left open
  xdotool mousemove $((wx + $1 * 548 / 100)) $((wy + $1 * 364 / 100)) click 3
  sleep 0.5
}
same_as_tool() {  # PNG [SIZE]: the tool's picture, stretched to SIZE by ImageMagick's point filter
  local want="$work/tool.png"
  if [ -n "${2:-}" ]; then
    convert "$work/tool.png" -filter point -resize "$2!" "$work/want.png"
    want="$work/want.png"
  fi
  [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$want")" ] &&
    [ "$(compare -metric AE "$1" "$want" null: 2>&1)" = 0 ]
}
clipboard_is_tools() {
  xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null && same_as_tool "$work/clip.png"
}
menu 100
if [ -n "$keep" ]; then
  import -window root "$work/menu.png"
  convert "$work/menu.png" -crop "749x544+$wx+$wy" +repage "${keep%.png}-menu.png"
fi
xdotool key Down Return  # Copy
eventually clipboard_is_tools || fail "the clipboard holds no image/png of the tool's picture"

# Save Picture As… asks for a name in the dialog, adds the PNG's type, and
# writes the tool's file, byte for byte.
# xdotool's --sync search gives up at an X error from a window that goes
# away meanwhile (the menu closing), so the dialog is looked for in a loop;
# and a menu slow to open under load misses its keys, so it is opened again.
dialog_shown() { xdotool search --onlyvisible --name '^Save Picture As$' >/dev/null 2>&1; }
open_save_dialog() {
  menu 100
  xdotool key Down Down Return
  eventually dialog_shown
}
open_save_dialog || open_save_dialog || fail "no save dialog"
sleep 0.3
xdotool key ctrl+a  # over the proposed name
xdotool type -- "$work/saved"
xdotool key Return
saved() { [ -s "$work/saved.png" ]; }
eventually saved || fail "Save Picture As wrote no $work/saved.png"
cmp -s "$work/saved.png" "$work/tool.png" || fail "the saved picture is not the tool's PNG"

# A run the pass bound ends says so in an information box, and its path stays.
type_into() {  # X Y TEXT: the box at X, Y of the client area gets TEXT
  click "$1" "$2"
  xdotool key ctrl+a
  xdotool type -- "$3"
}
type_into 148 90 0
type_into 148 122 0,00001
type_into 148 154 0
type_into 148 186 0
click 136 324
info=$(timeout 20 xdotool search --sync --onlyvisible --name '^electron-capacitor$' | head -n1) || fail "no information box"
[ "$(xdotool getwindowname "$info")" = electron-capacitor ] || fail "the box's title is $(xdotool getwindowname "$info")"
import -window root "$work/screen.png"
[ -z "$keep" ] || cp "$work/screen.png" "${keep%.png}-capped.png"
sleep 0.3
xdotool key Return  # the box has the keyboard
gone() { ! xwininfo -id "$info" 2>/dev/null | grep -q IsViewable; }
eventually gone || fail "the information box is still open after Return"
path_stays() { import -window root "$work/screen.png"; [ "$(red_pixels)" -gt 90 ]; }
eventually path_stays || fail "only $(red_pixels) red pixels after the capped run: the path did not stay"

# Slow Motion on (the menu's fourth item), a Start whose path is revealed
# over seconds, and Close half a second in ends the program at once.
type_into 148 90 0,05
type_into 148 122 50
type_into 148 154 10
menu 100
xdotool key Down Down Down Down Return
click 136 324
sleep 0.5
revealing() { import -window root "$work/screen.png"; [ "$(red_pixels)" -lt 300 ]; }
revealing || fail "$(red_pixels) red pixels half a second into Slow Motion: not revealed slowly"

# Close ends the program, at once although Slow Motion is revealing a path.
click 136 436
sleep 1
ended || fail "the program is still running a second after Close"
status=0
wait "$app_pid" || status=$?
[ "$status" = 0 ] || fail "the program ended with status $status after Close: $(cat "$work/app.log")"

# Under "." the default "0,05" is rejected in a message box titled after the program.
launch C
click 136 324
box=$(timeout 10 xdotool search --sync --name '^electron-capacitor$' | head -n1) || fail "no message box"
xdotool key --window "$box" Return
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the message box"

# At 1.5 times the scale the drawing on the screen is the tool's picture
# stretched to the drawing area's 674 x 638 pixels, each pixel a block, and
# Copy still gives the design's 449 x 425.
kill "${pids[0]}"
start_xvfb 1280x1024x24 display2
QT_SCALE_FACTOR=1.5 LC_ALL=ru_RU.UTF-8 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Form1$' | head -n1) || fail "no window Form1 at 1.5"
sleep 0.5
read -r wx wy < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
xdotool mousemove $((wx + 204)) $((wy + 486)) click 1  # Start
stretched() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "674x638+$((wx + 372))+$((wy + 96))" +repage "$work/area.png"
  same_as_tool "$work/area.png" 674x638
}
eventually stretched ||
  fail "at 1.5 the drawing area differs from the tool's picture stretched in $(compare -metric AE \
    "$work/area.png" "$work/want.png" null: 2>&1) pixels"
[ -z "$keep" ] || convert "$work/screen.png" -crop "1124x816+$wx+$wy" +repage "${keep%.png}-1.5.png"
menu 150
xdotool key Down Return
eventually clipboard_is_tools || fail "at 1.5 the clipboard holds no image/png of the tool's picture"
kill "$app_pid"
eventually ended || fail "the program at 1.5 did not end"

# Twice the size on a 1280 x 1024 screen: the stored place scaled runs past
# the bottom right, so the window is moved up and left onto the screen, to
# its top-left corner where larger (without a window manager the frame is
# the window itself).
QT_SCALE_FACTOR=2 LC_ALL=ru_RU.UTF-8 "$app" >"$work/app.log" 2>&1 &
pids+=($!)
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Form1$' | head -n1) || fail "no scaled window Form1"
sleep 0.5
read -r fx fy fw fh < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
  /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
[ "$fw" -gt 1000 ] || fail "the window is $fw wide under twice the scale"
# Each way it lies on the screen or, larger than the screen, starts at its corner.
((fx >= 0 && (fx + fw <= 1280 || fx == 0))) || fail "the scaled window ${fw}x$fh+$fx+$fy is off the screen across"
((fy >= 0 && (fy + fh <= 1024 || fy == 0))) || fail "the scaled window ${fw}x$fh+$fx+$fy is off the screen down"
[ -z "$keep" ] || import -window root "${keep%.png}-scaled.png"
echo "window end-to-end: passed"
