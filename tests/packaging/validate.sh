#!/usr/bin/env bash
# One kind of file through the tool Debian checks it with; any message fails,
# a hint or a warning included, so the file stays clean.
#   validate.sh manual PAGE.1...   (man --warnings)
#   validate.sh desktop FILE.desktop   (desktop-file-validate)
#   validate.sh metainfo FILE.metainfo.xml   (appstreamcli validate, pedantic, offline)
set -euo pipefail

kind=$1
shift
need() { command -v "$1" >/dev/null || { echo "$1 is not installed: skipped"; exit 77; }; }
status=0
for file in "$@"; do
  case $kind in
    manual)
      need man
      messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$file" 2>&1 >/dev/null) || status=1
      ;;
    desktop)
      need desktop-file-validate
      messages=$(desktop-file-validate "$file" 2>&1) || status=1
      ;;
    metainfo)
      need appstreamcli
      messages=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1) || status=1
      # Its verdict on success is a line of its own, not a message.
      messages=$(grep -v "Validation was successful" <<<"$messages" || true)
      ;;
    *) echo "usage: $0 manual|desktop|metainfo FILE..." >&2; exit 2 ;;
  esac
  [ -z "$messages" ] || { echo "$file:"; echo "$messages"; status=1; }
done
[ "$status" = 0 ] && echo "$kind: clean"
exit "$status"
