#!/usr/bin/env bash
# The window's start-up against a bare Qt program with the same controls:
# milliseconds from launch until the X server maps the window, medians of
# RUNS (default 21) alternating runs in one Xvfb. Builds the bench preset.
#   bench/window_startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-21}"
cmake --preset bench >/dev/null
cmake --build --preset bench --target electron-capacitor bare_window map_wait >/dev/null
build=build/bench

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"

"$build/bench/map_wait" "$build/bench/bare_window" >/dev/null  # warm the caches
"$build/bench/map_wait" "$build/src/app/electron-capacitor" >/dev/null
for _ in $(seq "$runs"); do
  "$build/bench/map_wait" "$build/bench/bare_window" >>"$work/bare"
  "$build/bench/map_wait" "$build/src/app/electron-capacitor" >>"$work/app"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare=$(median "$work/bare")
app=$(median "$work/app")
echo "window mapped after (median of $runs alternating runs): bare Qt program $bare ms, electron-capacitor $app ms"
awk -v a="$app" -v b="$bare" 'BEGIN { printf "electron-capacitor / bare: %.2f\n", a / b }'
