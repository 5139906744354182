#!/usr/bin/env bash
# Installs what the window needs and is missing, builds the programs
# (without the tests, in build/run), and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the window needs a desktop session." >&2
  echo "run.sh: without one, electron-trace runs the same model from the command line." >&2
  exit 1
fi

scripts/install-deps.sh run
source scripts/build-jobs.sh
cmake --preset run
cmake --build --preset run
exec build/run/src/app/electron-capacitor
