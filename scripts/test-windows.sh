#!/usr/bin/env bash
# The Windows leg: builds the Qt-free programs and their tests with MinGW-w64,
# runs the tests under Wine and installs the programs into build/windows/dist.
# Each step says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=build/windows/wine-prefix
results=build/windows/Testing/Temporary
scripts/install-deps.sh windows
source scripts/build-jobs.sh

timed() {
  local start=${EPOCHREALTIME/./} tenths
  "$@"
  tenths=$(((${EPOCHREALTIME/./} - start) / 100000))
  echo "== $*: $((tenths / 10)).$((tenths % 10)) s"
}

# What test number $1 printed in the last run.
output_of() {
  awk -v start="^$1/[0-9]+ Test: " '$0 ~ start {on = 1} on {print} on && /^<end of output>$/ {exit}' \
    "$results/LastTest.log"
}

# Wine's own loader now and then aborts a program at exit after its test has
# passed ("Inconsistency detected by ld.so: dl-fini.c"), and its client now
# and then loses the server and says so on the program's stderr ("wine
# client error:"), neither of which says anything of the program: a test
# failed that way runs once more. Any other failure stands, so a flaky test
# of ours still fails the leg.
run_tests() {
  ctest --preset windows && return 0
  local again=() number name
  while IFS=: read -r number name; do
    if ! output_of "$number" | grep -qE "dl-fini\.c|wine client error:"; then
      echo "== $name failed, not by Wine's loader or client: not run again" >&2
      return 1
    fi
    again+=("$number")
  done <"$results/LastTestsFailed.log"
  echo "== run again after Wine's loader or client failed them: ${#again[@]} test(s)"
  ctest --preset windows -I "0,0,0,$(IFS=,; echo "${again[*]}")"
}

timed cmake --preset windows
timed cmake --build --preset windows
# The server stays up for the whole run (each test then starts in a fraction
# of a second) and is stopped however the run ends. The preset runs the tests
# one at a time: all of them share the prefix, whose registry holds settings
# such as the user's locale, which a test's program rewrites when it starts.
trap 'scripts/wine-prefix.sh stop "$prefix"' EXIT
timed scripts/wine-prefix.sh start "$prefix"
timed run_tests
timed cmake --install build/windows --prefix build/windows/dist
