#!/usr/bin/env bash
# electron-trace's sweeps and cutoffs on one thread and on all of them,
# measured side by side in one run with hyperfine, optionally against another
# build of the tool (a reference checkout's, say). Usage:
#   bench/parallel_speed.sh [electron-trace [reference electron-trace]]
# (default: the default build's, no reference). RUNS sets the repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build/default/src/trace/electron-trace}"
reference="${2:-}"
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
cores="$(nproc)"
echo "== $cores hardware threads; load before: $(cut -d' ' -f1-3 /proc/loadavg)"

compare() {  # name, jobs, arguments...
  compare_into null "$@"
}

# The output into WHERE: null (/dev/null), pipe (read and thrown away) or a
# file's path, as hyperfine's --output takes it.
compare_into() {  # where, name, jobs, arguments...
  local where="$1" name="$2" jobs="$3"; shift 3
  local commands=(--command-name "this, --jobs $jobs" "$tool $* --jobs $jobs")
  [ -n "$reference" ] && commands+=(--command-name "reference, --jobs $jobs" "$reference $* --jobs $jobs")
  echo "== $name, --jobs $jobs, output to $where"
  hyperfine -N --warmup 1 --runs "${RUNS:-5}" --output "$where" --export-json "/tmp/parallel-$name-$jobs-${where##*/}.json" \
    "${commands[@]}" | grep -E "Benchmark|Time|faster|±"
}

# A million runs of a hundred passes: the rows' making and writing, not the
# runs, set the time. Into /dev/null, a pipe and a file.
million=(sweep --separator , --B 0:0,1:1000000 --max-passes 100 --quiet)
rows_file="$(mktemp)"
trap 'rm -f "$rows_file"' EXIT
for jobs in "$cores" 1; do
  for where in null pipe "$rows_file"; do compare_into "$where" sweep-million "$jobs" "${million[@]}"; done
done

for jobs in "$cores" 1; do
  compare sweep-short "$jobs" sweep --separator , --B 0:0,1:1000 --quiet
  compare cutoff-default "$jobs" cutoff --separator , --quiet
  compare cutoff-tangential "$jobs" cutoff --separator , --Angle 1,5707963 --quiet
  compare sweep-tangential "$jobs" sweep --separator , --Angle 1,5707:1,5709:60 --quiet
done
