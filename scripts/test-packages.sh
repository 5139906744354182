#!/usr/bin/env bash
# The artefacts in dist/ (scripts/package.sh) as a user meets them.
#
# Linux: lintian --pedantic clean; both Debian packages and their dbgsym
# packages installed with apt-get into /usr of this machine (CI's is a fresh
# one, run as root), the programs run from /usr/bin, the manual and the
# completion found (also typed in an interactive bash), the window drawing
# under Xvfb and saying it needs a desktop session without one, gdb finding
# the source lines; then all purged, and no file of theirs left. They are
# purged however the run ends.
#
# Windows: the zips as they are (the files, CRLF texts, the notices, the
# .debug files the programs name, no build path, one time for everything);
# then the installer run silently under Wine in a fresh prefix, for the
# machine (Wine's user is an administrator) and then for the user alone
# (/CurrentUser); each time the files, the shortcut and the uninstall key
# where the installer says, the installed programs run (the window's
# end-to-end check pointed at the installed one), then the uninstall leaving
# nothing behind. Then both copies at once: each uninstaller removes its own
# copy only, and an administrator's setup.exe updates a user's copy in place.
#
# Python: python3-electron-trace installed with apt-get (numpy comes with
# it), the module imported from /usr by Debian's python3 in a folder with
# nothing of the project's, its default run the tool's; then purged.
#
#   scripts/test-packages.sh [linux|python|windows]   (all when not told)
set -euo pipefail
cd "$(dirname "$0")/.."

legs=${1:-linux python windows}
version=$(sed -n 's/^project(electron_capacitor VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
dist=$PWD/dist
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
cleanups=()
cleanup() {
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

eventually() {  # COMMAND ARGS...: true within about twenty seconds
  for _ in $(seq 100); do "$@" && return 0; sleep 0.2; done
  return 1
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The recorded output of the default run, the one the packaged tool must print:
# as many bytes after the two header lines as the recorded stdout holds.
expected_default_trace() {
  local recorded=tests/trace/golden/trace-default.expected
  tail -n +3 "$recorded" | head -c "$(sed -n '2s/^stdout //p' "$recorded")"
}

# gdb on an installed program finds its debug symbols by build id (the
# dbgsym package) and shows main's line and source text: the sources are
# named relative to the checkout, as the build mapped them.
debug_symbols_found() {  # PROGRAM SOURCE
  local shown
  shown=$(gdb -batch -nx -ex "directory $PWD" -ex "info line main" -ex "list main" "$1" 2>&1) || true
  if grep -q "^Line [0-9]* of \"\./$2\"" <<<"$shown" && grep -q "int main(" <<<"$shown"; then
    ok "gdb $1: $(head -n1 <<<"$shown" | cut -d' ' -f1-4)"
  else
    fail "gdb finds no source line of $1's main: $shown"
  fi
}

linux_leg() {
  local debs=("$dist/electron-trace_${version}_amd64.deb" "$dist/electron-capacitor_${version}_amd64.deb")
  local ddebs=("$dist/electron-trace-dbgsym_${version}_amd64.ddeb" "$dist/electron-capacitor-dbgsym_${version}_amd64.ddeb")
  for deb in "${debs[@]}" "${ddebs[@]}"; do [ -f "$deb" ] || { fail "no $deb: run scripts/package.sh"; return; }; done
  # Debian's own checks of the packages, pedantic ones included: no error
  # and no warning.
  lintian --pedantic --fail-on error,warning,pedantic "${debs[@]}" "${ddebs[@]}" >"$work/lintian" 2>&1 ||
    fail "lintian: $(cat "$work/lintian")"
  echo "lintian --pedantic: $(grep -c '^E:' "$work/lintian" || true) errors," \
    "$(grep -c '^W:' "$work/lintian" || true) warnings, $(grep -c '^P:' "$work/lintian" || true) pedantic"
  grep -E '^[EWP]:' "$work/lintian" | sed 's/^/  /' || true
  # Each package's copyright file names the third-party code in it, with
  # its licence's text.
  local package notice
  for package in electron-trace:nlohmann/json:stb_image_write electron-capacitor:stb_image_write:"Qt 6"; do
    IFS=: read -r -a notice <<<"$package"
    local copyright
    copyright=$(dpkg-deb --fsys-tarfile "$dist/${notice[0]}_${version}_amd64.deb" | tar -xO "./usr/share/doc/${notice[0]}/copyright")
    for name in "${notice[@]:1}" "License: Expat" "License: public-domain" "License: LGPL-3"; do
      grep -qF "$name" <<<"$copyright" || fail "${notice[0]}'s copyright does not name $name"
    done
  done
  ok "the copyright files name nlohmann/json, stb_image_write and Qt 6 with their licences"
  # xz inside, as Debian's own packages; the window recommends Qt's Wayland
  # platform plugin for a Wayland session.
  for deb in "${debs[@]}" "${ddebs[@]}"; do
    ar t "$deb" | grep -qx data.tar.xz || fail "${deb##*/} holds $(ar t "$deb" | grep data), not data.tar.xz"
  done
  grep -q 'qt6-wayland' <<<"$(dpkg-deb -f "${debs[1]}" Recommends)" ||
    fail "electron-capacitor does not recommend qt6-wayland: $(dpkg-deb -f "${debs[1]}" Recommends)"
  # The ordinary shared-library dependencies only: no pin to one Qt build.
  local depends
  depends=$(dpkg-deb -f "${debs[1]}" Depends)
  grep -q 'qt6-base-abi' <<<"$depends" && fail "electron-capacitor depends on qt6-base-abi: $depends" ||
    ok "electron-capacitor depends on: $depends"
  local apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)
  local packages=(electron-trace electron-capacitor electron-trace-dbgsym electron-capacitor-dbgsym)
  cleanups+=("${apt[*]} purge ${packages[*]} >/dev/null 2>&1")
  echo "== apt-get install ${debs[*]##*/} ${ddebs[*]##*/}"
  "${apt[@]}" install "${debs[@]}" "${ddebs[@]}" >"$work/apt-install.log" 2>&1 ||
    { cat "$work/apt-install.log"; fail "apt-get install"; return; }
  dpkg-query -L "${packages[@]}" | sort -u >"$work/files"
  echo "installed $(wc -l <"$work/files") paths, among them:"
  grep -E '/bin/|/man1/|/completions/|/applications/|/metainfo/|/256x256/' "$work/files" | sed 's/^/  /'

  # The icon at every size menus ask for, and drawn for any other.
  local size
  for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    [ "$(identify -format %wx%h "/usr/share/icons/hicolor/$size/apps/electron-capacitor.png" 2>&1)" = "$size" ] ||
      fail "no $size icon"
  done
  [ -f /usr/share/icons/hicolor/scalable/apps/electron-capacitor.svg ] || fail "no scalable icon"
  local program
  for program in /usr/bin/electron-trace /usr/bin/electron-capacitor; do
    readelf -d "$program" | grep -qE 'RPATH|RUNPATH' && fail "$program has an RPATH: $(readelf -d "$program" | grep PATH)"
  done
  [ "$(/usr/bin/electron-trace --version)" = "electron-trace $version" ] &&
    ok "/usr/bin/electron-trace --version: $(/usr/bin/electron-trace --version)" || fail "electron-trace --version"
  diff <(cd "$work" && LC_ALL=C.UTF-8 /usr/bin/electron-trace --separator ,) <(expected_default_trace) >"$work/diff" &&
    ok "the default trace from /usr/bin is the recorded one" || { cat "$work/diff"; fail "default trace"; }
  local page
  page=$(man -w electron-trace 2>&1) && [ "$page" = /usr/share/man/man1/electron-trace.1.gz ] &&
    ok "man -w electron-trace: $page" || fail "man -w electron-trace: $page"
  man -w electron-capacitor >/dev/null 2>&1 || fail "man -w electron-capacitor"
  # bash-completion loads the completion on demand, as an interactive shell would.
  local offered
  offered=$(bash -c 'source /usr/share/bash-completion/bash_completion
    __load_completion electron-trace || exit 1
    function=$(complete -p electron-trace | sed -n "s/.*-F \([^ ]*\).*/\1/p")
    COMP_WORDS=(electron-trace ""); COMP_CWORD=1; "$function" electron-trace "" electron-trace
    printf "%s\n" "${COMPREPLY[@]}"') || true
  grep -qx cutoff <<<"$offered" && grep -qx sweep <<<"$offered" &&
    ok "the completion offers $(grep -vc -- '^-' <<<"$offered") commands: $(grep -v -- '^-' <<<"$offered" | paste -sd' ')" ||
    fail "the completion offers: $offered"
  tests/packaging/completion_in_tmux.sh installed >"$work/tmux.log" 2>&1 && ok "$(tail -n1 "$work/tmux.log")" ||
    { cat "$work/tmux.log"; fail "the completion in an interactive bash"; }
  tests/e2e/window_command_line.sh /usr/bin/electron-capacitor "$version" >"$work/command-line.log" 2>&1 &&
    ok "/usr/bin/$(tail -n1 "$work/command-line.log")" ||
    { cat "$work/command-line.log"; fail "electron-capacitor's command line"; }
  debug_symbols_found /usr/bin/electron-trace src/trace/main.cpp
  debug_symbols_found /usr/bin/electron-capacitor src/app/main.cpp
  # Once more after a failure, as the Windows tests are: on a loaded machine
  # the keys after the context menu opens are now and then lost.
  if tests/e2e/window_e2e.sh /usr/bin/electron-capacitor /usr/bin/electron-trace >"$work/e2e.log" 2>&1 ||
    { sed 's/^/  first try: /' "$work/e2e.log" | tail -n 3
      tests/e2e/window_e2e.sh /usr/bin/electron-capacitor /usr/bin/electron-trace >"$work/e2e.log" 2>&1; }; then
    ok "/usr/bin/electron-capacitor: $(tail -n1 "$work/e2e.log")"
  else
    cat "$work/e2e.log"
    fail "the installed window"
  fi

  echo "== apt-get purge ${packages[*]}"
  "${apt[@]}" purge "${packages[@]}" >"$work/apt-purge.log" 2>&1 || { cat "$work/apt-purge.log"; fail "apt-get purge"; }
  local left=0
  while read -r path; do
    # Folders such as /usr/share/man/man1 belong to other packages too.
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    echo "  left: $path"
    left=$((left + 1))
  done <"$work/files"
  [ "$left" = 0 ] && ok "no file of either package is left" || fail "$left files left after the purge"
  dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -q "installed" &&
    fail "dpkg still knows a package" || true
}

# --- Python ----------------------------------------------------------------

python_leg() {
  local deb="$dist/python3-electron-trace_${version}_amd64.deb"
  [ -f "$deb" ] || { fail "no $deb: run scripts/package.sh"; return; }
  lintian --fail-on error,warning "$deb" >"$work/lintian-python" 2>&1 ||
    fail "lintian python3-electron-trace: $(cat "$work/lintian-python")"
  local apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)
  cleanups+=("${apt[*]} purge python3-electron-trace >/dev/null 2>&1")
  echo "== apt-get install ${deb##*/}"
  "${apt[@]}" install "$deb" >"$work/apt-python.log" 2>&1 || { cat "$work/apt-python.log"; fail "apt-get install"; return; }
  dpkg-query -L python3-electron-trace >"$work/python-files"
  grep -q '^/usr/lib/python3/dist-packages/electron_trace/_core\.cpython-.*\.so$' "$work/python-files" ||
    fail "no extension in /usr/lib/python3/dist-packages/electron_trace"
  local printed
  printed=$(cd "$work" && env -u PYTHONPATH /usr/bin/python3 -c \
    "import electron_trace as et; r = et.trace(); print(r.outcome, r.passes, et.__file__)" 2>&1) || true
  [[ "$printed" == "anode 9864 /usr/lib/python3/dist-packages/electron_trace/__init__.py" ]] &&
    ok "python3 -c 'import electron_trace' from /usr: $printed" || fail "import electron_trace: $printed"
  echo "== apt-get purge python3-electron-trace"
  "${apt[@]}" purge python3-electron-trace >"$work/apt-python-purge.log" 2>&1 || fail "apt-get purge python3-electron-trace"
  [ ! -e /usr/lib/python3/dist-packages/electron_trace ] && ok "no electron_trace left in dist-packages" ||
    fail "left: $(find /usr/lib/python3/dist-packages/electron_trace)"
}

# --- Windows ---------------------------------------------------------------

prefix=$PWD/build/package-test/wine-prefix
wine() { scripts/wine-prefix.sh run "$prefix" "$@" 2>/dev/null | tr -d '\r'; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\electron-capacitor'

registry_value() {  # ROOT NAME: one value of the uninstall key, empty when it is not there
  { wine reg query "$1\\$uninstall_key" /v "$2" || true; } | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

probe() {  # the Windows test build's helper NAME.exe, brought up to date
  [ -f build/windows/CMakeCache.txt ] || cmake --preset windows >/dev/null
  cmake --build --preset windows --target "$(basename "$1" .exe)" >/dev/null
  echo "$PWD/build/windows/tests/$1"
}

windows_name=electron-capacitor-$version-win64
# The files beside the programs, in the zip and installed; the texts among
# them have CRLF line ends, for Notepad.
windows_texts=(README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
windows_files=(electron-capacitor.exe electron-trace.exe "${windows_texts[@]}" electron-capacitor.html electron-trace.html)

crlf_only() {  # FILE: every line ends in CR LF, the last one too
  [ -s "$1" ] && ! grep -q $'[^\r]$\|^$' "$1" && [ "$(tail -c2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ]
}

# The zips as a user unpacks them, without Wine.
windows_artefacts() {
  local zip=$dist/$windows_name.zip debug_zip=$dist/$windows_name-debug.zip
  for file in "$zip" "$debug_zip"; do [ -f "$file" ] || { fail "no $file: run scripts/package.sh"; return; }; done
  (cd "$dist" && sha256sum --quiet -c SHA256SUMS) && grep -q " $windows_name-debug.zip\$" "$dist/SHA256SUMS" &&
    ok "SHA256SUMS lists and matches every artefact, the debug zip too" || fail "SHA256SUMS: $(cat "$dist/SHA256SUMS")"
  mkdir -p "$work/zip"
  unzip -q "$zip" -d "$work/zip" && unzip -q "$debug_zip" -d "$work/zip" || { fail "unzip"; return; }
  local folder=$work/zip/$windows_name file
  for file in "${windows_files[@]}" electron-capacitor.debug electron-trace.debug; do
    [ -f "$folder/$file" ] || fail "no $windows_name/$file in the zips"
  done
  for file in "${windows_texts[@]}"; do
    crlf_only "$folder/$file" && ok "$file: $(wc -l <"$folder/$file") lines, each ending in CRLF" || fail "$file is not CRLF throughout"
  done
  local part
  for part in "nlohmann/json" "stb_image_write" "winpthreads" "MinGW-w64 runtime" "Runtime Library Exception"; do
    grep -qF "$part" "$folder/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt does not name $part"
  done
  grep -q "THIRD-PARTY-NOTICES.txt" "$folder/README.txt" && grep -q "electron-trace.html" "$folder/README.txt" ||
    fail "README.txt names neither the notices nor the manual"
  grep -q "<h2>NAME</h2>\|>NAME<" "$folder/electron-trace.html" && ! grep -q CreationDate "$folder/electron-trace.html" ||
    fail "electron-trace.html is not the manual page without a date"
  # Each program names its .debug file, from which gdb, given the stripped
  # program alone, finds main's source line; neither the programs nor their
  # debugging information hold the folder they were built in.
  local program link line
  for program in electron-capacitor electron-trace; do
    link=$(x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink=/dev/stdout "$folder/$program.exe" "$work/copy.exe" |
      tr -d '\0' | head -c 40)
    [[ $link == "$program.debug"* ]] && ok "$program.exe names $program.debug" || fail "$program.exe's debug link: '$link'"
    line=$(cd "$folder" && gdb -nx -batch -ex "info line main" "$program.exe" 2>&1 | head -n1)
    [[ $line == "Line "*" of \"./src/"*"main.cpp\""* ]] && ok "gdb on $program.exe: ${line%% starts*}" ||
      fail "gdb finds no source line for $program.exe's main: $line"
  done
  grep -rlaF "$PWD" "$folder" >"$work/paths" && fail "the build folder $PWD is in: $(cat "$work/paths")" ||
    ok "no build path in the programs or their .debug files"
  # One time for every entry of both zips, and the programs' PE time stamp
  # the same one (SOURCE_DATE_EPOCH; a zip keeps times to 2 s).
  local times stamps apart
  times=$(zipinfo -T "$zip"; zipinfo -T "$debug_zip")
  times=$(grep -o ' [0-9]\{8\}\.[0-9]\{6\} ' <<<"$times" | sort -u | tr -d ' ')
  stamps=$(for program in electron-capacitor electron-trace; do
    x86_64-w64-mingw32-objdump -p "$folder/$program.exe" | sed -n 's/^Time\/Date[[:space:]]*//p'; done | sort -u)
  if [ "$(wc -l <<<"$times")" = 1 ] && [ "$(wc -l <<<"$stamps")" = 1 ]; then
    apart=$(($(TZ=UTC date -d "${times:0:8} ${times:9:2}:${times:11:2}:${times:13:2}" +%s) - $(TZ=UTC date -d "$stamps" +%s)))
  fi
  [ "${apart:-2}" -ge -1 ] && [ "${apart:-2}" -le 1 ] &&
    ok "every zip entry ($times) and the PE time stamps ($stamps) have one time" ||
    fail "zip times: $times; PE time stamps: $stamps"
  zipinfo -1 "$zip" | LC_ALL=C sort -c && ok "the zip's entries are sorted" || fail "the zip's entries are not sorted"
}

machine_folder=$prefix/drive_c/Program\ Files/electron-capacitor
user_folder=$prefix/drive_c/users/$(id -un)/AppData/Local/Programs/electron-capacitor
machine_shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/electron-capacitor.lnk"
user_shortcut="$prefix/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/electron-capacitor.lnk"

# One install, its checks and its uninstall. MODE: AllUsers or CurrentUser.
windows_install() {
  local mode=$1 root switches=(/S) shortcuts
  if [ "$mode" = AllUsers ]; then
    root=HKLM
    shortcuts=$(dirname "$machine_shortcut")
  else
    root=HKCU
    switches+=(/CurrentUser)
    shortcuts=$(dirname "$user_shortcut")
  fi
  echo "== setup.exe ${switches[*]} (for $mode)"
  wine "$dist/electron-capacitor-$version-setup.exe" "${switches[@]}" || { fail "setup.exe ${switches[*]}"; return; }
  local location folder
  location=$(registry_value $root InstallLocation)
  [ -n "$location" ] || { fail "no uninstall key under $root"; return; }
  folder=$(wine winepath -u "$location")
  folder=${folder%/}
  ok "installed into $location ($folder)"
  for file in "${windows_files[@]}" uninstall.exe; do
    [ -f "$folder/$file" ] || fail "no $file in $location"
  done
  for file in "${windows_texts[@]}"; do crlf_only "$folder/$file" || fail "the installed $file is not CRLF"; done
  local shortcut="$shortcuts/electron-capacitor.lnk"
  [ -f "$shortcut" ] && tr -d '\0' <"$shortcut" | grep -qaF "electron-capacitor.exe" &&
    ok "shortcut ${shortcut#"$prefix/"} to electron-capacitor.exe" || fail "no shortcut at $shortcut"
  tr -d '\0' <"$shortcut" | grep -qaF "cylindrical capacitor" && ok "the shortcut has a description" ||
    fail "the shortcut has no description"
  local name
  for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString EstimatedSize; do
    local value
    value=$(registry_value $root $name)
    [ -n "$value" ] || fail "the uninstall key has no $name"
    echo "  $root\\...\\Uninstall\\electron-capacitor $name = $value"
  done
  [ "$(registry_value $root DisplayVersion)" = "$version" ] || fail "DisplayVersion is not $version"

  [ "$(wine "$folder/electron-trace.exe" --version)" = "electron-trace $version" ] &&
    ok "installed electron-trace.exe --version: electron-trace $version" || fail "installed electron-trace.exe --version"
  tests/windows/version_info.sh scripts/wine-prefix.sh run "$prefix" "$(probe windows/version_info.exe)" "$version" \
    "$folder/electron-capacitor.exe" "$folder/electron-trace.exe" "$dist/electron-capacitor-$version-setup.exe" \
    "$folder/uninstall.exe" || fail "version information"
  wine "$(probe windows/version_info.exe)" "$folder/uninstall.exe" | grep -qx "FileDescription=electron-capacitor $version uninstall" &&
    ok "uninstall.exe is described as the uninstaller" || fail "uninstall.exe's description"
  if [ "$mode" = AllUsers ]; then
    scripts/wine-prefix.sh idle "$prefix"  # the installer's desktop, on another screen, gone
    local e2e=(tests/e2e/window_e2e_windows.sh "$PWD/scripts/wine-prefix.sh" run "$prefix"
      "$folder/electron-capacitor.exe" "$(probe e2e/window_probe.exe)" "$folder/electron-trace.exe")
    if "${e2e[@]}" >"$work/e2e.log" 2>&1 ||
      { sed 's/^/  first try: /' "$work/e2e.log" | tail -n 3; "${e2e[@]}" >"$work/e2e.log" 2>&1; }; then
      ok "installed electron-capacitor.exe: $(tail -n1 "$work/e2e.log")"
    else
      cat "$work/e2e.log"
      fail "the installed window"
    fi
  fi

  # For the machine as Apps runs it quietly (the key's QuietUninstallString),
  # which is over when it returns; for the user as someone would type it,
  # without the mode, which runs on from a copy of itself in %TEMP%.
  gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
  if [ "$mode" = AllUsers ]; then
    quiet_uninstall $root && gone && ok "the quiet uninstall is over when it returns, status 0" ||
      fail "the quiet uninstall returned before its end or failed"
  else
    echo "== uninstall.exe /S"
    wine "$folder/uninstall.exe" /S || fail "uninstall.exe"
  fi
  eventually gone && ok "no folder, no shortcut left" || fail "left after the uninstall: $(ls -A "$folder" 2>/dev/null) $shortcut"
  local left
  left=$(find "$prefix/drive_c" -iname 'electron-capacitor*' -o -iname 'electron-trace*')
  [ -z "$left" ] || fail "left in the prefix: $left"
  wine reg query "$root\\$uninstall_key" >/dev/null 2>&1 && fail "the uninstall key is still there" ||
    ok "no uninstall key left under $root"
}

# Runs ROOT's QuietUninstallString as Apps and package managers do: the
# command line unchanged, waited for (tests/windows/quiet_uninstall.nsi).
quiet_uninstall() {
  [ -f "$work/quiet_uninstall.exe" ] ||
    makensis -V1 -DOUTFILE="$work/quiet_uninstall.exe" tests/windows/quiet_uninstall.nsi >/dev/null || return 1
  echo "== QuietUninstallString under $1: $(registry_value "$1" QuietUninstallString)"
  wine "$work/quiet_uninstall.exe" "$1"
}

copy_state() {  # ROOT FOLDER SHORTCUT: "present" or "absent", the same for the key, the folder and the shortcut
  local key=absent folder=absent shortcut=absent
  [ -n "$(registry_value "$1" InstallLocation)" ] && key=present
  [ -f "$2/electron-capacitor.exe" ] && folder=present
  [ -f "$3" ] && shortcut=present
  [ "$key" = "$folder" ] && [ "$folder" = "$shortcut" ] && echo "$key" || echo "key $key, folder $folder, shortcut $shortcut"
}

expect_copies() {  # WHAT MACHINE USER: the machine's and the user's copy present or absent
  local machine user
  settled() { machine=$(copy_state HKLM "$machine_folder" "$machine_shortcut")
    user=$(copy_state HKCU "$user_folder" "$user_shortcut")
    [ "$machine" = "$2" ] && [ "$user" = "$3" ]; }
  # The uninstaller runs on from its copy in %TEMP% a moment after it returns.
  eventually settled "$@" && ok "$1: the machine's copy $2, the user's $3" ||
    fail "$1: the machine's copy $machine (not $2), the user's $user (not $3)"
}

# Both copies at once, as an administrator who also installed for himself
# has them: each uninstaller started by itself, without a switch, removes
# its own copy only; setup.exe /S with only the user's copy there updates it.
windows_both_copies() {
  local setup=$dist/electron-capacitor-$version-setup.exe
  echo "== both copies: setup.exe /S /CurrentUser, setup.exe /S /AllUsers"
  wine "$setup" /S /CurrentUser && wine "$setup" /S /AllUsers || { fail "setup.exe"; return; }
  expect_copies "both installed" present present
  wine "$user_folder/uninstall.exe" /S
  expect_copies "the user's uninstall.exe /S" present absent
  wine "$setup" /S /CurrentUser || fail "setup.exe /S /CurrentUser"
  wine "$machine_folder/uninstall.exe" /S
  expect_copies "the machine's uninstall.exe /S" absent present

  echo "== setup.exe /S by an administrator, with the user's copy there"
  rm "$user_folder/README.txt"
  wine "$setup" /S || fail "setup.exe /S"
  expect_copies "setup.exe /S" absent present
  [ -f "$user_folder/README.txt" ] && ok "the user's copy was updated in place" || fail "the user's copy was not updated"
  quiet_uninstall HKCU || fail "the user's quiet uninstall"
  expect_copies "the user's quiet uninstall" absent absent
  local temp left
  temp=$(wine winepath -u "$(wine cmd /c echo %TEMP%)")
  left=$(find "$temp" -maxdepth 1 -name '~nsu*.tmp' 2>/dev/null)
  [ -z "$left" ] && ok "no ~nsuN.tmp folder left in %TEMP%" || fail "left in %TEMP%: $left"
}

windows_leg() {
  windows_artefacts
  [ -f "$dist/electron-capacitor-$version-setup.exe" ] || { fail "no installer in dist/: run scripts/package.sh"; return; }
  rm -rf "$prefix"
  # The installer runs on a screen as it would on a desktop, the size of the
  # end-to-end check's: Wine keeps the first screen a prefix's programs see
  # (with none, 1024 x 768), and the window is fitted into it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  cleanups+=("kill $!")
  eventually test -s "$work/display" || { fail "Xvfb did not start: $(cat "$work/xvfb.log")"; return; }
  export DISPLAY=":$(head -n1 "$work/display")"
  cleanups+=("scripts/wine-prefix.sh stop '$prefix'")
  local failed_before=$failures
  scripts/wine-prefix.sh start "$prefix"
  windows_install AllUsers
  windows_install CurrentUser
  windows_both_copies
  # The prefix is made afresh each time: once every check passed, nothing in
  # it is wanted.
  [ "$failures" != "$failed_before" ] || scripts/wine-prefix.sh remove "$prefix"
}

for leg in $legs; do
  case $leg in
    linux) linux_leg ;;
    python) python_leg ;;
    windows) windows_leg ;;
    *) echo "usage: $0 [linux|python|windows]" >&2; exit 2 ;;
  esac
done
[ "$failures" = 0 ] || { echo "$failures package checks failed" >&2; exit 1; }
echo "package checks: passed"
