#!/usr/bin/env bash
# electron-trace's sweeps and cutoff on one thread against all of them,
# measured side by side in one run with hyperfine. Usage:
#   bench/parallel_speed.sh [path of electron-trace]   (default: the default build's)
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build/default/src/trace/electron-trace}"
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
cores="$(nproc)"
echo "== $cores hardware threads; load before: $(cut -d' ' -f1-3 /proc/loadavg)"

compare() {  # name, arguments...
  local name="$1"; shift
  echo "== $name"
  hyperfine -N --warmup 1 --runs "${RUNS:-3}" --export-json "/tmp/parallel-$name.json" \
    --command-name "one thread" "$tool $* --jobs 1" --command-name "$cores threads" "$tool $* --jobs $cores" |
    grep -E "Benchmark|Time|faster|±"
}

compare sweep-tangential sweep --separator , --Angle 1,5707:1,5709:60 --quiet
compare cutoff-default cutoff --separator , --quiet
compare cutoff-tangential cutoff --separator , --Angle 1,5707963 --quiet

echo "== rounds"
for jobs in 1 "$cores"; do
  for angle in 0 1,5707963; do
    printf 'cutoff --Angle %s --jobs %s: ' "$angle" "$jobs"
    "$tool" cutoff --separator , --Angle "$angle" --jobs "$jobs" --json --quiet | grep -o '"rounds":[0-9]*,"runs":[0-9]*'
  done
done
