#!/usr/bin/env bash
# The Wine prefix the Windows tests run in, kept inside the build folder.
#
#   wine-prefix.sh start PREFIX              create or update it, start its server
#   wine-prefix.sh run PREFIX PROGRAM [ARG]  run a Windows program in it (CTest's emulator)
#   wine-prefix.sh idle PREFIX               wait until no desktop process is left
#   wine-prefix.sh stop PREFIX               stop its server and everything in it
#   wine-prefix.sh remove PREFIX             stop it and remove it: 0.7 GB with
#                                            Wine's copy of its libraries
#
# The server is started persistent and wineboot brings up Wine's background
# services with their standard streams detached: a service started by a test
# would inherit CTest's pipes and hold them open, and every test would wait
# for it. Nothing is written into the home folder: no menu entries, no
# default prefix.
set -euo pipefail

usage() { echo "usage: $0 start|idle|stop|remove PREFIX | run PREFIX PROGRAM [ARG...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
command="$1"
prefix="$2"
shift 2

wine_dir=/usr/lib/wine
[ -x "$wine_dir/wine64" ] || { echo "$0: no Wine loader in $wine_dir (apt-get install wine64)" >&2; exit 1; }

# Stopping a prefix that is gone (a passing run removed it) leaves none behind.
[ "$command" != stop ] || [ -d "$prefix" ] || exit 0
mkdir -p "$prefix"
export WINEPREFIX="$(cd "$prefix" && pwd)"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

# Whether a Wine desktop process (explorer.exe /desktop) runs in PREFIX.
desktop_running() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    grep -qaz "^WINEPREFIX=$1\$" "$environ" 2>/dev/null || continue
    tr '\0' ' ' <"${environ%/environ}/cmdline" 2>/dev/null | grep -q 'explorer.exe /desktop' && return 0
  done
  return 1
}

# A program run with no display (the set-up, an installer) leaves a desktop
# process with no display for a few seconds; a window program started
# meanwhile cannot make windows.
wait_for_idle() {
  for _ in $(seq 100); do
    desktop_running "$WINEPREFIX" || break
    sleep 0.1
  done
}

case "$command" in
  start)
    # Status 2: a server for this prefix is already running.
    "$wine_dir/wineserver" -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
    "$wine_dir/wine64" wineboot </dev/null >/dev/null 2>&1
    # Wine draws the title bars' buttons in Marlett, which Debian ships in
    # fonts-wine where this Wine does not look: without it in the prefix's
    # fonts every title bar shows "0 1 r" where the buttons' symbols belong.
    marlett=/usr/share/wine/fonts/marlett.ttf
    [ -f "$marlett" ] || { echo "$0: no $marlett (apt-get install fonts-wine)" >&2; exit 1; }
    cp -n "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
    # The fonts the window names, as Debian's metric-compatible ones (Wine
    # would show them all in Liberation Sans); and Wine drawing the windows'
    # frames itself, as Windows does: under Xvfb no window manager manages
    # them, and Wine would wait two seconds for one each time a window hides.
    cat >"$WINEPREFIX/drive_c/electron-settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"MS Sans Serif"="Liberation Sans"
"Microsoft Sans Serif"="Liberation Sans"
"Arial"="Liberation Sans"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
    "$wine_dir/wine64" regedit /S 'C:\electron-settings.reg' </dev/null >/dev/null 2>&1
    wait_for_idle
    ;;
  idle)
    wait_for_idle
    ;;
  run)
    [ $# -ge 1 ] || usage
    exec "$wine_dir/wine64" "$@"
    ;;
  stop)
    "$wine_dir/wineserver" -k </dev/null >/dev/null 2>&1 || true
    ;;
  remove)
    "$wine_dir/wineserver" -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    ;;
  *) usage ;;
esac
