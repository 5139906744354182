#!/usr/bin/env bash
# Builds everything and runs every test: CI's full run. With --quick, only
# the default build and its tests, for a developer's edit-and-check loop.
#   scripts/test.sh [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

# The quick run needs the default build's packages only; the full one all.
if $quick; then scripts/install-deps.sh test; else scripts/install-deps.sh; fi
source scripts/build-jobs.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
$quick && exit 0

# The full run keeps about 2.5 GB of builds at most beside the packages it
# installed; what the disk has is said first, for a run that fills it.
echo "== disk: $(df -Ph . | awk 'NR == 2 {print $4}') free for the builds"

# Both programs built for Windows, their tests under Wine.
scripts/test-windows.sh

# The release artefacts built into dist/ and tested as a user meets them:
# the Debian packages installed into this machine's /usr and purged, the
# installer under Wine.
packaging_start=$SECONDS
scripts/package.sh
scripts/test-packages.sh
echo "== packaging: $((SECONDS - packaging_start)) s"
# The same artefacts again from a clone at another path: byte-identical.
scripts/test-reproducible.sh

# Sanitizers and a bounded fuzzing run per target.
scripts/test-hardening.sh

# The layout of the C++ lines the newest commit changed.
scripts/check-format.sh
