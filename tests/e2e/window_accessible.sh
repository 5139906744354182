#!/usr/bin/env bash
# The window through the accessibility bus, as a screen reader hears it: the
# program in an X server of its own and a D-Bus session, with Qt's AT-SPI
# bridge on; window_accessible.py walks the tree and presses the buttons.
#   window_accessible.sh EXECUTABLE
# Exits 77 (skipped) without Xvfb, dbus-run-session or pyatspi.
set -euo pipefail

app=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is not installed: skipped"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "pyatspi is not installed: skipped"; exit 77; }
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# window_accessible.py reads the program's tree on the accessibility bus,
# which this session bus of the test's own starts when Qt's bridge asks.
dbus-run-session -- bash -c '
  LC_ALL=ru_RU.UTF-8 "$1" >"$2/app.log" 2>&1 &  # the "," the default texts need
  app=$!
  /usr/bin/python3 "$3/window_accessible.py" "$(basename "$1")"
  status=$?
  kill "$app" 2>/dev/null
  exit $status' _ "$app" "$work" "$here"
