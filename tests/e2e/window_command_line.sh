#!/usr/bin/env bash
# The window program's answers on the command line, without a window: its
# usage and version, and the one line it gives where no desktop session is
# (no DISPLAY, no WAYLAND_DISPLAY), never Qt's abort. Used on the build and,
# by scripts/test-packages.sh, on the installed program.
#   window_command_line.sh ELECTRON_CAPACITOR VERSION
set -euo pipefail

program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# What each case runs (arguments after the program; "nodisplay" runs it with
# no display of any kind, "unreachable" with an X display that is not
# there), its exit status, its stdout's first line and how many lines its
# stderr has.
cases=(
  "--help|0|Usage: electron-capacitor [--help] [--version]|0"
  "--version|0|electron-capacitor $version|0"
  "nodisplay|1||1"
  "nodisplay --help|0|Usage: electron-capacitor [--help] [--version]|0"
  "nodisplay --version|0|electron-capacitor $version|0"
  "nodisplay -platform xcb|1||1"
  "unreachable|1||1"
  "unreachable --version|0|electron-capacitor $version|0"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments status first errors <<<"$case"
  runner=(env)
  if [[ $arguments == nodisplay* ]]; then
    runner=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    arguments=${arguments#nodisplay}
  elif [[ $arguments == unreachable* ]]; then
    runner=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:65535.0)
    arguments=${arguments#unreachable}
  fi
  # shellcheck disable=SC2086  # the arguments are words
  got=0
  timeout 20 "${runner[@]}" "$program" $arguments >"$work/out" 2>"$work/err" </dev/null || got=$?
  line=$(head -n1 "$work/out")
  lines=$(wc -l <"$work/err")
  if [ "$got" != "$status" ] || [ "$line" != "$first" ] || [ "$lines" != "$errors" ]; then
    echo "FAIL: electron-capacitor$arguments (${runner[*]}): exit $got (not $status), first line '$line'," \
      "$lines lines on stderr: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
done
grep -q "needs a desktop session" < <(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1) ||
  { echo "FAIL: without a display it does not say it needs a desktop session" >&2; failures=$((failures + 1)); }
[ "$failures" = 0 ] || exit 1
echo "electron-capacitor's command line: as its manual says"
