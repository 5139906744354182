#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default

# Both programs built for Windows, their tests under Wine.
scripts/test-windows.sh

# Sanitizers and a bounded fuzzing run per target.
scripts/test-hardening.sh
