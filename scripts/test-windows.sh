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

# What test number $1 printed in the last run, its output alone.
output_of() {
  awk -v start="^$1/[0-9]+ Test: " '$0 ~ start {on = 1} on && /^<end of output>$/ {exit}
    on && out {print} on && /^-+$/ {out = 1}' "$results/LastTest.log"
}

# Wine itself now and then fails a program that says nothing of the program:
# its loader aborts one at exit after its test has passed ("Inconsistency
# detected by ld.so: dl-fini.c"), its client loses the server and says so on
# the program's stderr ("wine client error:"), or it never starts the
# program, which then prints nothing at all (every test program here prints
# as it starts); a program a test starts in turn can fail the same way,
# which the test's helper says ("RunTool: the program did not run"). A test
# failed that way runs once more. Any other failure stands, so a flaky test
# of ours still fails the leg.
failed_by_wine() {
  local output
  output=$(output_of "$1")
  [ -z "$output" ] || grep -qE "dl-fini\.c|wine client error:|RunTool: the program did not run" <<<"$output"
}
run_tests() {
  ctest --preset windows && return 0
  local again=() number name
  while IFS=: read -r number name; do
    if ! failed_by_wine "$number"; then
      echo "== $name failed, not by Wine: not run again" >&2
      return 1
    fi
    again+=("$number")
  done <"$results/LastTestsFailed.log"
  echo "== run again after Wine failed them: ${#again[@]} test(s)"
  ctest --preset windows -I "0,0,0,$(IFS=,; echo "${again[*]}")"
}

timed cmake --preset windows
timed cmake --build --preset windows
# The server stays up for the whole run (each test then starts in a fraction
# of a second) and is stopped however the run ends. The preset runs the tests
# one at a time: all of them share the prefix, whose registry holds settings
# such as the user's locale, which a test's program rewrites when it starts.
#
# Every Wine program of the leg, the console ones included, runs on an X
# display of the screen size the window tests use: a program with none gets
# Wine's 1024 x 768 stand-in, which the prefix then keeps for the programs
# after it, and the window at 144 dpi would not fit. Tests that want a
# display of their own still make one.
command -v Xvfb >/dev/null || { echo "$0: no Xvfb (apt-get install xvfb)" >&2; exit 1; }
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'scripts/wine-prefix.sh stop "$prefix"; kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
timed scripts/wine-prefix.sh start "$prefix"
timed run_tests
# The prefix is 0.7 GB, which the rest of a full run would carry: a passing
# run removes it (the next one makes it again, in seconds), a failing one
# leaves it for a look.
scripts/wine-prefix.sh remove "$prefix"
timed cmake --install build/windows --prefix build/windows/dist
