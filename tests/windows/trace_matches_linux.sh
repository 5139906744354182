#!/usr/bin/env bash
# electron-trace.exe under Wine against the Linux electron-trace built from the
# same sources: for each row of arguments both must print the same bytes on
# stdout and stderr, end with the same status and write the same files.
#
#   trace_matches_linux.sh LINUX_TOOL WINDOWS_COMMAND...
#
# Status 77 (skipped) when the Linux tool has not been built.
set -uo pipefail

linux_tool="$1"
shift
[ -x "$linux_tool" ] || { echo "no Linux electron-trace at $linux_tool: build the default preset first"; exit 77; }

# One run per row, its arguments split at spaces. Files are written by
# relative name into the run's own folder.
rows=(
  "--separator ,"
  "--separator , --json"
  "--separator , --B 0,1 --json --csv out.csv --png out.png"
  "--separator . --B 0 --csv out.csv --png out.png"
  "--separator , --png out.png --svg out.svg"
  "--separator , --Angle 90 --json --csv out.csv --png out.png"
  "--separator , --Angle 1,5707963 --max-passes 100000 --json --csv out.csv"
  "--separator , --U 0 --Vo 0 --max-passes 1000 --json --png out.png"
  "--separator , --B 1e300 --U 1e300 --json"
  "--separator , --B 1e156 --Vo 1e150 --U 0 --csv out.csv --png out.png"
  "--separator , --U 1e400"
  "--separator , --B abc"
  "--separator , --png /nonexistent/out.png"
  ""
  "--bogus"
  "--help"
  "cutoff --separator ,"
  "cutoff --separator , --json"
  "cutoff --separator , --Vo 1e150 --U 0"
  "sweep --separator , --B 0:0,1:11 --png out.png"
  "sweep --separator , --B 0:0,1:11 --svg out.svg"
  "cutoff --separator , --U 10:100:4 --svg out.svg"
  "cutoff --separator , --Vo 0:20:3 --json"
  "sweep --separator , --B 0:0,1:11 --json"
  "sweep --separator , --B 1e150:1e156:4 --Vo 1e150 --U 0"
  "sweep --separator , --U 0:1e400:3"
)

# The regional settings both programs read: "." (the default B "0,05" is then
# refused by both).
export LC_ALL=C

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs one program in folder $1 with the row's arguments; keeps its streams
# and status beside the files it writes.
run() {
  local folder="$1"
  shift
  mkdir -p "$folder/files"
  (cd "$folder/files" && "$@" >../stdout 2>../stderr; echo $? >../status)
}

failed=0
for row in "${rows[@]}"; do
  read -r -a args <<<"$row"
  rm -rf "$work/linux" "$work/windows"
  run "$work/linux" "$linux_tool" "${args[@]}"
  run "$work/windows" "$@" "${args[@]}"
  if diff -r "$work/linux" "$work/windows" >"$work/diff" 2>&1; then
    echo "same:   electron-trace $row"
  else
    echo "DIFFER: electron-trace $row"
    head -c 2000 "$work/diff"
    echo
    failed=1
  fi
done
exit $failed
