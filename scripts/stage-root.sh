#!/bin/sh
# stage-root.sh SUITE
#
# Makes, or keeps when it is still current, the Debian SUITE root the CI's second stage runs the
# suite in: /var/cache/quintor/roots/SUITE, made by mmdebstrap from the package registry this
# machine's apt uses (the URI of its own Debian sources), with the packages scripts/deps.sh names
# for SUITE and what a headless screen-reader desktop needs. A root is current when its stamp
# holds the hash of that package list and the registry, and is less than a week old; otherwise
# it is made again beside the old one and takes its place. Called by scripts/deps.sh, so the
# cache counts among what deps.sh installs.
set -eu

SUITE=${1:?usage: stage-root.sh SUITE}
here=$(cd "$(dirname "$0")/.." && pwd)
CACHE=/var/cache/quintor/roots
ROOT=$CACHE/$SUITE
MAX_AGE_DAYS=7

fail() { printf 'stage-root.sh: %s\n' "$*" >&2; exit 1; }

# The first Debian archive URI of apt's own sources (one-line and deb822 forms).
mirror() {
    {
        sed -n 's/^[[:space:]]*deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\)[[:space:]].*/\2/p' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
        sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null || true
    } | grep -v -e security -e '^$' | grep -m1 '/debian/\{0,1\}$'
}

MIRROR=$(mirror) || fail "apt's sources name no Debian archive"
# What a headless desktop with the accessibility bus and Orca needs besides the build's packages.
DESKTOP="dbus-daemon dbus-user-session gsettings-desktop-schemas dconf-cli procps"
PACKAGES=$( { "$here/scripts/deps.sh" --list "$SUITE"; printf '%s\n' $DESKTOP; } | LC_ALL=C sort -u | paste -sd, -)
# Run in the finished root: the system's font caches, as the packages' triggers left them, can be
# older than their folders, and then the first Qt program run as root rewrites one, which the
# checks of what an install left in the system see as left by it.
FINISH="fc-cache --system-only"
HASH=$(printf '%s\n%s\n%s\n%s\n' "$SUITE" "$MIRROR" "$PACKAGES" "$FINISH" | sha256sum | cut -d' ' -f1)

if [ -f "$ROOT.stamp" ] && [ -d "$ROOT" ] && [ "$(head -n1 "$ROOT.stamp")" = "$HASH" ] \
    && [ -n "$(find "$ROOT.stamp" -mtime -$MAX_AGE_DAYS)" ]; then
    echo "stage-root.sh: $ROOT is current ($(sed -n 2p "$ROOT.stamp"))"
    exit 0
fi
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (scripts/deps.sh installs it)"
mkdir -p "$CACHE"
# mmdebstrap keeps its keyring and scratch files in TMPDIR: a private one, gone at the end.
TMPDIR=$(mktemp -d -p "$CACHE")
export TMPDIR
trap 'rm -rf "$TMPDIR" "$ROOT.new"' EXIT
rm -rf "$ROOT.new"
echo "stage-root.sh: making the $SUITE root from $MIRROR"
start=$(date +%s)
mmdebstrap --quiet --mode=root --variant=apt --include="$PACKAGES" "$SUITE" "$ROOT.new" \
    "deb $MIRROR $SUITE main" || { rm -rf "$ROOT.new"; fail "mmdebstrap could not make the $SUITE root"; }
chroot "$ROOT.new" $FINISH || { rm -rf "$ROOT.new"; fail "$FINISH failed in the new $SUITE root"; }
rm -rf "$ROOT.old"
[ ! -d "$ROOT" ] || mv "$ROOT" "$ROOT.old"
mv "$ROOT.new" "$ROOT"
rm -rf "$ROOT.old"
printf '%s\n%s, made in %s s\n' "$HASH" "$(date -u +%Y-%m-%dT%H:%MZ)" "$(( $(date +%s) - start ))" > "$ROOT.stamp"
echo "stage-root.sh: made $ROOT in $(( $(date +%s) - start )) s"
