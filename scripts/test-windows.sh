#!/usr/bin/env bash
# The Windows leg: builds the Qt-free programs and their tests with MinGW-w64,
# runs the tests under Wine and installs the programs into build/windows/dist.
# Each step says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=build/windows/wine-prefix

timed() {
  local start=${EPOCHREALTIME/./} tenths
  "$@"
  tenths=$(((${EPOCHREALTIME/./} - start) / 100000))
  echo "== $*: $((tenths / 10)).$((tenths % 10)) s"
}

timed cmake --preset windows
timed cmake --build --preset windows
# The server stays up for the whole run (each test then starts in a fraction
# of a second) and is stopped however the run ends. The preset runs the tests
# one at a time: all of them share the prefix, whose registry holds settings
# such as the user's locale, which a test's program rewrites when it starts.
# A failed test is run once more: Wine's own loader now and then aborts a
# program at exit after its test has passed ("Inconsistency detected by
# ld.so: dl-fini.c"), which says nothing of the program.
trap 'scripts/wine-prefix.sh stop "$prefix"' EXIT
timed scripts/wine-prefix.sh start "$prefix"
timed ctest --preset windows
timed cmake --install build/windows --prefix build/windows/dist
