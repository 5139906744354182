#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only those missing.
#   scripts/install-deps.sh [PURPOSE...]
# PURPOSE: run (build and open the window), python (the Python module, its
# tests and its notebook), test (the default build's tests, python's among them),
# windows (the Windows leg under Wine), package (the release artefacts and
# their tests), hardening (sanitizers and fuzzing).
# With none, every purpose's packages: what CI's full run needs.
set -euo pipefail

declare -A needs=(
  [run]="build-essential cmake pkg-config
         qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev libx11-dev
         nlohmann-json3-dev libstb-dev librsvg2-bin
         fonts-liberation fonts-dejavu-core"
  [test]="libgtest-dev libbenchmark-dev locales xvfb xdotool xclip imagemagick x11-utils clang-format-14 python3-pyatspi at-spi2-core dbus acl"
  # The Python module's build, its tests and the lesson notebook CI runs.
  [python]="pybind11-dev python3-dev python3-numpy python3-pytest python3-nbclient python3-ipykernel python3-matplotlib"
  [windows]="g++-mingw-w64-x86-64-posix wine64 googletest fonts-wine groff gdb"
  [package]="dpkg-dev lintian appstream desktop-file-utils nsis man-db bash-completion gdb tmux"
  [hardening]="clang-14 libclang-rt-14-dev"
)
# Every purpose builds the programs first; the Windows leg compares with the
# Linux tool and drives its window in an X server, as the tests do.
needs[test]+=" ${needs[run]} ${needs[python]}"
needs[windows]+=" ${needs[test]}"
needs[package]+=" ${needs[windows]}"
needs[hardening]+=" ${needs[test]}"

purposes=("$@")
[ ${#purposes[@]} -eq 0 ] && purposes=(run test windows package hardening)
packages=()
for purpose in "${purposes[@]}"; do
  if [ -z "${needs[$purpose]+set}" ]; then
    echo "install-deps.sh: unknown purpose '$purpose' (run, python, test, windows, package or hardening)" >&2
    exit 2
  fi
  for p in ${needs[$purpose]}; do packages+=("$p"); done
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
