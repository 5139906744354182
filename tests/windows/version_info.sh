#!/usr/bin/env bash
# A Windows file's version information as the system reads it (through
# version_info.exe): the product's name and version, a description and the
# copyright line, and the numeric version VERSION.0.
#   version_info.sh RUNNER... VERSION_INFO.exe VERSION FILE.exe...
# RUNNER runs a Windows program in the Wine prefix (CTest's emulator).
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: $0 RUNNER... VERSION_INFO.exe VERSION FILE.exe..." >&2; exit 2; }
# The runner is everything before the probe, the first argument ending in version_info.exe.
runner=()
while [[ $1 != *version_info.exe ]]; do runner+=("$1"); shift; done
probe=$1
version=$2
shift 2
status=0
for file in "$@"; do
  info=$("${runner[@]}" "$probe" "$file" 2>/dev/null | tr -d '\r') || { echo "FAIL: $file has no version information"; status=1; continue; }
  for expected in "ProductName=electron-capacitor" "ProductVersion=$version" "FileVersion=$version" "Fixed=$version.0"; do
    grep -qxF "$expected" <<<"$info" || { echo "FAIL: $file: no $expected in"$'\n'"$info"; status=1; }
  done
  grep -qx "FileDescription=..*" <<<"$info" || { echo "FAIL: $file has no description"; status=1; }
  grep -qx "LegalCopyright=Copyright (c) [0-9]* the electron-capacitor developers" <<<"$info" ||
    { echo "FAIL: $file: no copyright line in"$'\n'"$info"; status=1; }
  [ "$status" = 0 ] && echo "$file: $(grep FileDescription <<<"$info")"
done
exit "$status"
