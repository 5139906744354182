#!/usr/bin/env bash
# Builds every release artefact into dist/, with their SHA256SUMS, and prints
# their names and sizes:
#   electron-trace_VERSION_amd64.deb, electron-capacitor_VERSION_amd64.deb  (CPack, DEB)
#   python3-electron-trace_VERSION_amd64.deb                              (CPack, DEB: the Python module)
#   electron-trace-dbgsym_VERSION_amd64.ddeb, electron-capacitor-dbgsym_...    (their debug symbols)
#   electron-capacitor-VERSION-win64.zip                                  (zip)
#   electron-capacitor-VERSION-win64-debug.zip                            (zip: the .debug files)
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

# Every time stamp the artefacts carry (the archives' members, the files in
# them, the icon in the window's resources) is the last commit's, so the same
# commit gives the same bytes from any clone at any path; outside a git
# checkout, the top CMakeLists.txt's time.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH

# The same optimisation as the tested builds; on Linux with Debian's
# hardening flags (fortified functions, stack protector, read-only
# relocations bound at start-up) and its reproducible ones (the checkout's
# path mapped to "." in the programs and their debug symbols). CPack splits
# the debug symbols off into the dbgsym packages and strips the programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DELECTRON_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
timed "the Linux release build" cmake --build "$linux" -j "$jobs"
# The Windows artefacts come out the same, byte for byte, from any clone of
# the same commit: the linker, strip and objcopy take the PE time stamp from
# SOURCE_DATE_EPOCH (the last commit's time unless given), the debugging
# information names the sources relative to the clone, and the zips and the
# installer carry that time for every file.
cmake -S . -B "$windows" --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DELECTRON_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$PWD=." >/dev/null
timed "the Windows release build" cmake --build "$windows" -j "$jobs"

# The version and the copyright line as the programs have them.
header="$linux/generated/electron_version.h"
version=$(sed -n 's/^#define ELECTRON_VERSION "\(.*\)"$/\1/p' "$header")
copyright=$(sed -n 's/^#define ELECTRON_COPYRIGHT "\(.*\)"$/\1/p' "$header")
[ -n "$version" ] && [ -n "$copyright" ] || { echo "$0: no version or copyright in $header" >&2; exit 1; }

rm -rf "$dist" "$linux/packages" "$windows/packages" "$windows/stage" "$windows/debug"
mkdir -p "$dist"
pack() { (cd "$1" && cpack -G "$2" >/dev/null); }
timed "the Debian packages" pack "$linux" DEB
packaging/debian/repack-dbgsym.sh "$linux"/packages/*.ddeb
cp "$linux"/packages/*.deb "$linux"/packages/*.ddeb "$dist"/

# The zip and the installer hold the same files: the programs stripped, each
# naming its .debug file (the debugging information split off, which gdb
# finds beside the program), and the texts.
windows_name=electron-capacitor-$version-win64
cmake --install "$windows" --prefix "$windows/stage/$windows_name" --strip >/dev/null
mkdir -p "$windows/debug/$windows_name"
for program in electron-capacitor electron-trace; do
  built=$(find "$windows/src" -name "$program.exe")
  debug=$windows/debug/$windows_name/$program.debug
  x86_64-w64-mingw32-objcopy --only-keep-debug "$built" "$debug"
  x86_64-w64-mingw32-objcopy --add-gnu-debuglink="$debug" "$windows/stage/$windows_name/$program.exe"
done
zip_folder() {  # FOLDER ZIP: FOLDER's files in ZIP, sorted, with fixed times and modes
  local parent name
  parent=$(dirname "$1") name=$(basename "$1")
  find "$1" -type f -exec chmod 644 {} + -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$parent" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 -@ "$2")
}
timed "the zips" zip_folder "$windows/stage/$windows_name" "$PWD/$dist/$windows_name.zip"
zip_folder "$windows/debug/$windows_name" "$PWD/$dist/$windows_name-debug.zip"

# The Finish page shows the program's icon, its largest picture at 128 x 128
# (enlarged pixel for pixel, as the hand-drawn small sizes are), on white in
# the size of the page's bitmap (164 x 314).
finish_bitmap=$windows/finish.bmp
icon=src/app/icon/MAINICON.ico
read -r width largest < <(identify -format '%w %p\n' "$icon" | sort -n | tail -n1)
filter=()
[ "$width" -lt 128 ] && filter=(-filter point)
convert -size 164x314 xc:white \( "$icon[$largest]" "${filter[@]}" -resize 128x128 \) -gravity center -composite \
  -define bmp:format=bmp3 -type truecolor +set date:create +set date:modify "BMP3:$finish_bitmap"
timed "the installer" makensis -V2 -DVERSION="$version" -DCOPYRIGHT="$copyright" -DSTAGE="$PWD/$windows/stage/$windows_name" \
  -DICON="$PWD/src/app/icon/MAINICON.ico" -DFINISH_BITMAP="$PWD/$finish_bitmap" \
  -DOUTFILE="$PWD/$dist/electron-capacitor-$version-setup.exe" packaging/windows/installer.nsi

cd "$dist"
sha256sum -- *.deb *.ddeb *.zip *.exe >SHA256SUMS
echo "== artefacts in $dist/"
for file in *.deb *.ddeb *.zip *.exe SHA256SUMS; do
  printf '%-45s %9s bytes\n' "$file" "$(stat -c %s "$file")"
done
