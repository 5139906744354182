#!/usr/bin/env bash
# Builds every release artefact into dist/, with their SHA256SUMS, and prints
# their names and sizes:
#   electron-trace_VERSION_amd64.deb, electron-capacitor_VERSION_amd64.deb  (CPack, DEB)
#   python3-electron-trace_VERSION_amd64.deb                              (CPack, DEB)
#   electron-capacitor-VERSION-win64.zip                                  (CPack, ZIP)
#   electron-capacitor-VERSION-setup.exe                                  (NSIS)
# Each platform's release build has a folder of its own (build/package-linux,
# build/package-windows), out of the way of the development builds. The
# version is the top project() call's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
jobs=${JOBS:-6}
timed() {  # WHAT COMMAND...: run it, then say how long WHAT took
  local what=$1 start=$SECONDS
  shift
  "$@"
  echo "== $what: $((SECONDS - start)) s"
}
linux=build/package-linux
windows=build/package-windows
dist=dist

# The same optimisation as the tested builds; on Linux with Debian's
# hardening flags (fortified functions, stack protector, read-only
# relocations bound at start-up). CPack strips the programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DELECTRON_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
timed "the Linux release build" cmake --build "$linux" -j "$jobs"
cmake -S . -B "$windows" --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DELECTRON_BUILD_TESTS=OFF >/dev/null
timed "the Windows release build" cmake --build "$windows" -j "$jobs"

# The version and the copyright line as the programs have them.
header="$linux/generated/electron_version.h"
version=$(sed -n 's/^#define ELECTRON_VERSION "\(.*\)"$/\1/p' "$header")
copyright=$(sed -n 's/^#define ELECTRON_COPYRIGHT "\(.*\)"$/\1/p' "$header")
[ -n "$version" ] && [ -n "$copyright" ] || { echo "$0: no version or copyright in $header" >&2; exit 1; }

rm -rf "$dist" "$linux/packages" "$windows/packages" "$windows/stage"
mkdir -p "$dist"
pack() { (cd "$1" && cpack -G "$2" >/dev/null); }
timed "the Debian packages" pack "$linux" DEB
timed "the zip" pack "$windows" ZIP
cp "$linux"/packages/*.deb "$windows"/packages/*.zip "$dist"/

# The installer takes the same files as the zip, stripped.
cmake --install "$windows" --prefix "$windows/stage" --strip >/dev/null
timed "the installer" makensis -V2 -DVERSION="$version" -DCOPYRIGHT="$copyright" -DSTAGE="$PWD/$windows/stage" -DICON="$PWD/src/app/icon/MAINICON.ico" \
  -DOUTFILE="$PWD/$dist/electron-capacitor-$version-setup.exe" packaging/windows/installer.nsi

cd "$dist"
sha256sum -- *.deb *.zip *.exe >SHA256SUMS
echo "== artefacts in $dist/"
for file in *.deb *.zip *.exe SHA256SUMS; do
  printf '%-45s %9s bytes\n' "$file" "$(stat -c %s "$file")"
done
