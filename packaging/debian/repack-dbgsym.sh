#!/usr/bin/env bash
# Puts CPack's debug-symbol packages in the form Debian's own take, in place:
# md5sums naming the files by their paths in the package (CPack 3.25 writes
# its staging folder's absolute path there, which differs from clone to
# clone), the .debug files not executable, and the documentation folder a
# link to the program's package, which the dbgsym depends on and whose
# copyright and changelog cover it. The archive is made again with dpkg-deb,
# its times clamped to SOURCE_DATE_EPOCH.
#   repack-dbgsym.sh PACKAGE-dbgsym_VERSION_ARCH.ddeb...
set -euo pipefail

for ddeb in "$@"; do
  work=$(mktemp -d)
  root=$work/root
  dpkg-deb -R "$ddeb" "$root"
  package=$(dpkg-deb -f "$ddeb" Package)
  find "$root/usr" -type f -name '*.debug' -exec chmod 0644 {} +
  mkdir -p "$root/usr/share/doc"
  ln -s "${package%-dbgsym}" "$root/usr/share/doc/$package"
  (cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  chmod 0644 "$root/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$ddeb" >/dev/null
  rm -rf "$work"
done
