#!/usr/bin/env bash
# CI: builds the Debian package with the README's command, in a fresh Debian 12
# root when WARMELIO_FRESH_ROOT=1 (as CI does: a package the command forgets to
# install fails there); checks the files the package holds with the desktop's
# own validators and the package with lintian; starts the unpacked executable
# under Xvfb with HOME and XDG_DATA_HOME of its own, where the first-run box
# must come up and the stock file appear in the data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WARMELIO_PACKAGE_DIR:-build-package}
if [ "${WARMELIO_FRESH_ROOT:-0}" = 1 ]; then
  bash tools/fresh-root.sh build-fresh bash tools/package.sh "$@"
  mkdir -p "$BUILD_DIR"
  rm -f "$BUILD_DIR"/warmelio_*.deb
  cp build-fresh/root/src/build-package/warmelio_*.deb "$BUILD_DIR/"
else
  bash tools/package.sh "$@"
fi
deb=$(ls "$BUILD_DIR"/warmelio_*.deb)
CHECK=$(mktemp -d)
trap 'rm -rf "$CHECK"' EXIT
ID=pl.warmelio.Warmelio

# The files as the package installs them.
dpkg-deb -x "$deb" "$CHECK/dest"
share="$CHECK/dest/usr/share"
echo "== desktop-file-validate"
desktop-file-validate "$share/applications/$ID.desktop"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$share/metainfo/$ID.metainfo.xml"
echo "== shared-mime-info"
XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
grep -qx 'application/x-warmelio:\*\.wlx' <(cut -d: -f2- "$share/mime/globs2") ||
  { echo "FAIL: *.wlx is not application/x-warmelio" >&2; exit 1; }
echo "== man page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/warmelio.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: man page: $warnings" >&2; exit 1; }
for size in 48 64 128 256; do
  file "$share/icons/hicolor/${size}x$size/apps/$ID.png" | grep -q "PNG image data, $size x $size" ||
    { echo "FAIL: no $size pixel icon" >&2; exit 1; }
done
file "$share/icons/hicolor/scalable/apps/$ID.svg" | grep -q "SVG Scalable Vector Graphics image" ||
  { echo "FAIL: no scalable icon" >&2; exit 1; }

echo "== lintian $(basename "$deb")"
lintian --fail-on error --display-info "$deb"

echo "== the unpacked package under Xvfb"
bash tests/installed_copy.sh "$CHECK/dest/usr/bin/warmelio" "$BUILD_DIR"
