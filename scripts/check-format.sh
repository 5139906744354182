#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE are laid out as clang-format
# lays them out (.clang-format); untouched lines are not judged, so an older
# file's layout fails no later change.
#   scripts/check-format.sh [BASE]
# BASE defaults to the newest commit's parent: on a fresh clone, the lines
# the newest commit (or merge) brought. Without such a commit (a shallow
# clone of one commit, a tree outside git) there is nothing to compare with
# and the check says so and passes. To fix what it finds:
#   git clang-format-14 --binary clang-format-14 BASE -- '*.cpp' '*.h'
# which lays out, in the work tree, the lines changed since BASE.
set -euo pipefail
cd "$(dirname "$0")/.."

base="${1:-HEAD~1}"
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
  echo "check-format.sh: no commit '$base' to compare with; nothing checked"
  exit 0
fi
out="$(git clang-format-14 --binary clang-format-14 --diff "$base" HEAD -- '*.cpp' '*.h')"
case "$out" in
  "" | "no modified files to format" | "clang-format did not modify any files")
    echo "check-format.sh: the C++ lines changed since $base are laid out as .clang-format says"
    exit 0 ;;
esac
echo "$out"
echo "check-format.sh: the lines above differ from .clang-format's layout; to fix:" >&2
echo "  git clang-format-14 --binary clang-format-14 $base -- '*.cpp' '*.h'" >&2
exit 1
