#!/bin/sh
# lint_package.sh BUILD_DIR SOURCE_DIR
#
# Builds the Debian package from BUILD_DIR into a temporary folder and checks it as a Debian
# archive would: lintian reports no error, the AppStream metainfo validates (appstreamcli) and
# so does the desktop entry (desktop-file-validate), both as the package ships them.
set -eu

BUILD_DIR=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/pav-lint-package-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

(cd "$WORK" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >/dev/null 2>&1) \
    || { echo "cpack could not build the package"; exit 1; }
deb=$(ls "$WORK"/package/quintor_*.deb)
mkdir "$WORK/tree"
dpkg-deb -x "$deb" "$WORK/tree"

status=0
echo "== lintian $(basename "$deb")"
lintian --fail-on error --info "$deb" > "$WORK/lintian.txt" 2>&1 || status=1
grep -v '^running with root privileges' "$WORK/lintian.txt" || echo "(no tags)"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$WORK"/tree/usr/share/metainfo/*.metainfo.xml || status=1
echo "== desktop-file-validate"
desktop-file-validate "$WORK"/tree/usr/share/applications/*.desktop || status=1
[ "$status" = 0 ] && echo "the package, its metainfo and its desktop entry pass their checks"
exit "$status"
