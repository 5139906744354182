#!/usr/bin/env bash
# The window's memory around capped runs (U = 0, Vo = 0, the pass bound's
# 20,000,000 passes each), measured with heaptrack: the heap's peak and the
# number of allocations over five such runs, beside the resident memory the
# benchmark reads from /proc. Needs a build with ELECTRON_BUILD_BENCHMARKS=ON;
# the benchmark executable is the first argument.
set -euo pipefail
benchmarks="${1:?usage: measure_memory.sh path/to/window_benchmarks}"
command -v heaptrack >/dev/null || { echo "heaptrack is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen heaptrack -o "$work/trace" "$benchmarks" \
  --benchmark_filter=MemoryAroundCappedRuns 2>&1 | grep -E "rss_|Memory" || true
heaptrack_print "$work"/trace.* | grep -E "^(calls to allocation functions|peak heap memory consumption|peak RSS)"
