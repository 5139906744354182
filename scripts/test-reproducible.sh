#!/usr/bin/env bash
# The release artefacts come out byte-identical from another clone at another
# path: the committed tree cloned into a fresh folder, scripts/package.sh run
# there (one more packaging build), its SHA256SUMS compared with dist/'s. Every
# artefact that differs is named. Run after scripts/package.sh, on a tree with
# nothing uncommitted (the clone holds the last commit only).
#   scripts/test-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f dist/SHA256SUMS ] || { echo "$0: no dist/SHA256SUMS: run scripts/package.sh first" >&2; exit 1; }
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "$0: the tree has uncommitted changes, which the clone would not have: commit them first" >&2
  exit 1
fi
other=$(mktemp -d "${TMPDIR:-/tmp}/electron-reproducible.XXXXXX")
trap 'rm -rf "$other"' EXIT
start=$SECONDS
git clone -q --no-hardlinks . "$other/elsewhere"
(cd "$other/elsewhere" && scripts/package.sh >"$other/package.log" 2>&1) ||
  { tail -n 30 "$other/package.log"; echo "$0: packaging in $other/elsewhere failed" >&2; exit 1; }
echo "== the second packaging, in $other/elsewhere: $((SECONDS - start)) s"

differ=()
while read -r sum file; do
  theirs=$(awk -v f="$file" '$2 == f { print $1 }' "$other/elsewhere/dist/SHA256SUMS")
  [ "$sum" = "$theirs" ] || differ+=("$file")
done <dist/SHA256SUMS
extra=$(awk '{ print $2 }' "$other/elsewhere/dist/SHA256SUMS" | grep -vxF -f <(awk '{ print $2 }' dist/SHA256SUMS) || true)
[ -z "$extra" ] || differ+=($extra)
if [ ${#differ[@]} -gt 0 ]; then
  # The other clone's artefacts are kept beside dist/ for a look (diffoscope).
  rm -rf dist-elsewhere
  cp -r "$other/elsewhere/dist" dist-elsewhere
  echo "not reproducible: these artefacts differ between dist/ and dist-elsewhere/" \
    "(from a clone at $other/elsewhere):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "reproducible: every artefact in SHA256SUMS is byte-identical from a clone at another path"
