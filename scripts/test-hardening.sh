#!/usr/bin/env bash
# Runs the tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# tool's threads (its pool, lanes, sweeps and cutoff) under ThreadSanitizer, then
# each fuzz target for a bounded time from a copy of its seed corpus (so new
# inputs stay out of the repository). Any sanitizer report or fuzzer crash
# fails. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
scripts/install-deps.sh hardening
source scripts/build-jobs.sh

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan

cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="build/fuzz/artifacts"
mkdir -p "$artifacts"
summary=()
for corpus in fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  fuzzer="build/fuzz/fuzz/fuzz_$name"
  [ -x "$fuzzer" ] || { echo "missing fuzzer $fuzzer" >&2; exit 1; }
  cp -r "$corpus" "$work/$name"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  echo "== fuzzing $name for ${seconds}s"
  # A crash, a timeout of one input (10 s) or running out of memory ends the
  # run with a non-zero status and leaves the input in $artifacts.
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$artifacts/$name-" "$work/$name" 2>"$work/$name.log" \
    || { tail -n 60 "$work/$name.log" >&2; exit 1; }
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")"
  took="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")"
  summary+=("$name: $runs executions in ${seconds}s ($took/s), 0 crashes")
done
printf '%s\n' "== fuzzing summary" "${summary[@]}"
