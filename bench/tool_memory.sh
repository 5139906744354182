#!/usr/bin/env bash
# electron-trace's peak resident memory (/usr/bin/time's %M, in KiB) on the
# commands whose memory must not grow with --jobs or STEPS: the SVG sweep of
# near-tangential runs at --jobs 15 and 100, one of thousands of paths, and a
# long cutoff curve; each command run on this build and, when given, a
# reference build one after the other, ROUNDS times (default 1), with the
# load beside each round. Usage:
#   bench/tool_memory.sh [electron-trace [reference electron-trace]]
# STEPS sets the curve's values (default 1000000; 100000 takes a tenth of
# the time).
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build/default/src/trace/electron-trace}"
reference="${2:-}"
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

peak() {  # tool, arguments...: the peak RSS in KiB
  local tool="$1"; shift
  /usr/bin/time -f %M -o "$work/peak" "$tool" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
  cat "$work/peak"
}

measure() {  # name, arguments...
  local name="$1"; shift
  local mine theirs=""
  mine="$(peak "$tool" "$@")"
  [ -n "$reference" ] && theirs="$(peak "$reference" "$@")"
  if [ -n "$theirs" ]; then
    printf '%-28s this %8s KiB   reference %8s KiB   ratio %s   load %s\n' "$name" "$mine" "$theirs" \
      "$(awk -v a="$mine" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')" "$(cut -d' ' -f1 /proc/loadavg)"
  else
    printf '%-28s this %8s KiB   load %s\n' "$name" "$mine" "$(cut -d' ' -f1 /proc/loadavg)"
  fi
}

echo "== $(nproc) hardware threads; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "${ROUNDS:-1}"); do
  for jobs in 15 100; do
    measure "svg sweep, --jobs $jobs" sweep --separator , --Angle 1,5707:1,5709:60 --svg "$work/paths.svg" --quiet \
      --jobs "$jobs"
  done
  # Thousands of paths of about 100 kB each: more than the budget holds at once.
  measure "svg sweep, 5000 paths" sweep --separator , --Angle 1,5707:1,5709:5000 --max-passes 100000 \
    --svg "$work/paths.svg" --quiet
  measure "cutoff curve, ${STEPS:-1000000} values" cutoff --separator , --U "5:100:${STEPS:-1000000}" \
    --max-passes 0 --quiet
done
