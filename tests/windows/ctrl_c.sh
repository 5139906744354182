#!/usr/bin/env bash
# Runs ctrl_c_probe.exe on a terminal of its own (script(1)), where Wine
# gives a console program a console that Ctrl+C can be sent to.
#
#   ctrl_c.sh FOLDER WINDOWS_COMMAND... PROBE TOOL
#
# FOLDER (a Unix path) is made afresh and removed; the probe's status is the test's.
set -uo pipefail
folder="$1"
shift
rm -rf "$folder" && mkdir -p "$folder"
command=$(printf '%q ' "$@" "Z:${folder//\//\\}")
# Wine's console draws each character with cursor codes of its own: left out.
script -qec "$command" /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
status=${PIPESTATUS[0]}
rm -rf "$folder"
exit $status
