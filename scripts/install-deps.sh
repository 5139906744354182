#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libfontconfig-dev libx11-dev
  libgtest-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libstb-dev
  fonts-liberation fonts-dejavu-core locales
  xvfb xdotool xclip imagemagick x11-utils librsvg2-bin
  clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix wine64 googletest fonts-wine
  dpkg-dev lintian appstream desktop-file-utils nsis man-db bash-completion
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
