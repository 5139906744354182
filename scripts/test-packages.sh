#!/usr/bin/env bash
# The artefacts in dist/ (scripts/package.sh) as a user meets them.
#
# Linux: both Debian packages installed with apt-get into /usr of this
# machine (CI's is a fresh one, run as root), the programs run from /usr/bin,
# the manual and the completion found, the window drawing under Xvfb; then
# both purged, and no file of theirs left. They are purged however the run
# ends.
#
# Windows: the installer run silently under Wine in a fresh prefix, for the
# machine (Wine's user is an administrator) and then for the user alone
# (/CurrentUser); each time the files, the shortcut and the uninstall key
# where the installer says, the installed programs run (the window's
# end-to-end check pointed at the installed one), then the uninstaller /S
# leaving nothing behind.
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

linux_leg() {
  local debs=("$dist/electron-trace_${version}_amd64.deb" "$dist/electron-capacitor_${version}_amd64.deb")
  for deb in "${debs[@]}"; do [ -f "$deb" ] || { fail "no $deb: run scripts/package.sh"; return; }; done
  # Debian's own checks of the packages: no errors (the warnings that stay
  # are listed, with why, in the README).
  lintian --fail-on error "${debs[@]}" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
  echo "lintian: $(grep -c '^E:' "$work/lintian" || true) errors, $(grep -c '^W:' "$work/lintian" || true) warnings"
  grep -E '^[EW]:' "$work/lintian" | sed 's/^/  /' || true
  local apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)
  cleanups+=("${apt[*]} purge electron-trace electron-capacitor >/dev/null 2>&1")
  echo "== apt-get install ${debs[*]##*/}"
  "${apt[@]}" install "${debs[@]}" >"$work/apt-install.log" 2>&1 || { cat "$work/apt-install.log"; fail "apt-get install"; return; }
  dpkg-query -L electron-trace electron-capacitor | sort -u >"$work/files"
  echo "installed $(wc -l <"$work/files") paths, among them:"
  grep -E '/bin/|/man1/|/completions/|/applications/|/metainfo/|/256x256/' "$work/files" | sed 's/^/  /'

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

  echo "== apt-get purge electron-trace electron-capacitor"
  "${apt[@]}" purge electron-trace electron-capacitor >"$work/apt-purge.log" 2>&1 || { cat "$work/apt-purge.log"; fail "apt-get purge"; }
  local left=0
  while read -r path; do
    # Folders such as /usr/share/man/man1 belong to other packages too.
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    echo "  left: $path"
    left=$((left + 1))
  done <"$work/files"
  [ "$left" = 0 ] && ok "no file of either package is left" || fail "$left files left after the purge"
  dpkg-query -W -f='${Status}\n' electron-trace electron-capacitor 2>/dev/null | grep -q "installed" &&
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

# One install, its checks and its uninstall. MODE: AllUsers or CurrentUser.
windows_install() {
  local mode=$1 root switches=(/S) shortcuts
  if [ "$mode" = AllUsers ]; then
    root=HKLM
    shortcuts="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
  else
    root=HKCU
    switches+=(/CurrentUser)
    shortcuts="$prefix/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  fi
  echo "== setup.exe ${switches[*]} (for $mode)"
  wine "$dist/electron-capacitor-$version-setup.exe" "${switches[@]}" || { fail "setup.exe ${switches[*]}"; return; }
  local location folder
  location=$(registry_value $root InstallLocation)
  [ -n "$location" ] || { fail "no uninstall key under $root"; return; }
  folder=$(wine winepath -u "$location")
  folder=${folder%/}
  ok "installed into $location ($folder)"
  for file in electron-capacitor.exe electron-trace.exe README.txt LICENSE.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "no $file in $location"
  done
  local shortcut="$shortcuts/electron-capacitor.lnk"
  [ -f "$shortcut" ] && tr -d '\0' <"$shortcut" | grep -qaF "electron-capacitor.exe" &&
    ok "shortcut ${shortcut#"$prefix/"} to electron-capacitor.exe" || fail "no shortcut at $shortcut"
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
    "$folder/electron-capacitor.exe" "$folder/electron-trace.exe" "$dist/electron-capacitor-$version-setup.exe" ||
    fail "version information"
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

  # For the machine as Apps runs it quietly (the key's QuietUninstallString);
  # for the user as someone would type it, without the mode.
  local uninstall=("$folder/uninstall.exe" /S)
  [ "$mode" = AllUsers ] && uninstall=("$folder/uninstall.exe" /AllUsers /S)
  [ "$mode" = AllUsers ] && [ "$(registry_value $root QuietUninstallString)" != "\"$location\\uninstall.exe\" /AllUsers /S" ] &&
    fail "the quiet uninstall is not \"$location\\uninstall.exe\" /AllUsers /S"
  echo "== uninstall.exe ${uninstall[*]:1}"
  wine "${uninstall[@]}" || fail "uninstall.exe"
  # The uninstaller runs on from a copy of itself in the temporary folder.
  gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
  eventually gone && ok "no folder, no shortcut left" || fail "left after the uninstall: $(ls -A "$folder" 2>/dev/null) $shortcut"
  local left
  left=$(find "$prefix/drive_c" -iname 'electron-capacitor*' -o -iname 'electron-trace*')
  [ -z "$left" ] || fail "left in the prefix: $left"
  wine reg query "$root\\$uninstall_key" >/dev/null 2>&1 && fail "the uninstall key is still there" ||
    ok "no uninstall key left under $root"
}

windows_leg() {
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
  scripts/wine-prefix.sh start "$prefix"
  windows_install AllUsers
  windows_install CurrentUser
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
