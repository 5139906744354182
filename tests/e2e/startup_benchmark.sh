#!/usr/bin/env bash
# Figures, not a test: how long each window program takes from launch until
# the X server shows its window (xdotool sees it mapped), the Qt build on
# Linux beside the Windows build under Wine, warm, in one X server, the runs
# alternating, with Wine's own start-up of an empty window (EMPTY_WINDOW.exe)
# as the yardstick; then each one's resident memory after a Start, and the
# .exe's size.
#   startup_benchmark.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe EMPTY_WINDOW.exe WINE_PREFIX [RUNS]
# The Wine prefix is one scripts/wine-prefix.sh has started.
set -euo pipefail

linux_app=$1
windows_app=$2
empty_window=$3
export WINEPREFIX=$(cd "$4" && pwd)
runs=${5:-9}
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# Milliseconds from launching COMMAND... until a window named Form1 is mapped.
startup() {
  local start window
  start=$(now_ms)
  LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
  app=$!
  until window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null); do sleep 0.005; done
  echo $(($(now_ms) - start))
}

stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  while xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1; do sleep 0.01; done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run of each first, so both start warm (the files cached, Wine's server
# and services up).
startup "$linux_app" >/dev/null; stop
startup "$wine" "$windows_app" >/dev/null; stop
startup "$wine" "$empty_window" >/dev/null; stop
: >"$work/qt"
: >"$work/win32"
: >"$work/empty"
for _ in $(seq "$runs"); do
  startup "$linux_app" >>"$work/qt"; stop
  startup "$wine" "$windows_app" >>"$work/win32"; stop
  startup "$wine" "$empty_window" >>"$work/empty"; stop
done
qt=$(median <"$work/qt")
win32=$(median <"$work/win32")
empty=$(median <"$work/empty")
echo "start-up to a mapped window, median of $runs alternating runs:"
echo "  Qt on Linux:                $qt ms   ($(tr '\n' ' ' <"$work/qt"))"
echo "  Win32 under Wine:           $win32 ms   ($(tr '\n' ' ' <"$work/win32"))"
echo "  empty window under Wine:    $empty ms   ($(tr '\n' ' ' <"$work/empty"))"
awk -v w="$win32" -v q="$qt" -v e="$empty" 'BEGIN {
  printf "  Win32 / Qt: %.2f; empty Wine window / Qt: %.2f; Win32 / empty Wine window: %.2f\n", w / q, e / q, w / e }'

# Resident memory once the default Start has drawn (the client area's
# Start button found from the window's place on the screen).
resident() {
  startup "$@" >/dev/null
  sleep 1
  local window x y
  window=$(xdotool search --onlyvisible --name '^Form1$' | head -n1)
  read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  xdotool mousemove $((x + 136)) $((y + 324)) click 1
  sleep 2
  awk '/VmRSS/ {print $2 " KiB"}' "/proc/$app/status"
  stop
}
echo "resident memory after a Start:"
echo "  Qt on Linux:          $(resident "$linux_app")"
echo "  Win32 under Wine:     $(resident "$wine" "$windows_app")"
echo "size of $(basename "$windows_app"): $(stat -c %s "$windows_app") bytes"
