#!/bin/sh
# host-listing.sh record FILE | compare FILE
#
# What a test run may not change on the machine. `record` lists /etc, /usr, /var and /opt (each
# file's path, type, size and modification time) and the names in the user's home, /tmp and /run;
# `compare` lists them again and fails with the difference: any file of the system trees that
# is new, gone or changed, and any name in the home, /tmp or /run that is new. Left out: the
# system's logs, the project's root cache (/var/cache/quintor, which scripts/deps.sh makes as it
# installs packages), the source tree with its build folders, the X servers' shared socket
# folders, and the time stamp of /var/lib/xkb alone (each X server that starts writes its compiled
# keymap there and removes it; a file left in it still counts).
set -eu

SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd -P)
HOME_DIR=$(cd "${HOME:-/root}" && pwd -P)

# The extended expression of what is left out, on the paths as find prints them.
IGNORED="^((/var/log|/var/cache/quintor|$SOURCE_DIR|/tmp/\.X11-unix|/tmp/\.ICE-unix)(/|$)|/var/lib/xkb$)"

listing() {
    for tree in /etc /usr /var /opt; do
        [ -d "$tree" ] && find "$tree" -xdev -printf 'system %y %s %T@ %p\n' 2>/dev/null
    done
    for tree in "$HOME_DIR" /tmp /run; do
        [ -d "$tree" ] && find "$tree" -xdev -mindepth 1 -printf 'name %y %p\n' 2>/dev/null
    done
}

# Sorts in the listing's own folder ($1): sort's spill files in /tmp would be listed as new.
filtered() {
    listing | awk -v ignored="$IGNORED" '{ path = $0; sub(/^system [^ ]+ [^ ]+ [^ ]+ |^name [^ ]+ /, "", path);
                                           if (path !~ ignored) print }' | LC_ALL=C sort -u -T "$1"
}

case ${1:-} in
    record)
        [ $# -eq 2 ] || { echo "usage: host-listing.sh record FILE" >&2; exit 2; }
        filtered "$(dirname "$2")" > "$2"
        ;;
    compare)
        [ $# -eq 2 ] || { echo "usage: host-listing.sh compare FILE" >&2; exit 2; }
        now=$2.now
        trap 'rm -f "$now"' EXIT
        filtered "$(dirname "$2")" > "$now"
        # System files: anything gone, new or changed. Names: only new ones, as the machine's
        # own services come and go there.
        difference=$(LC_ALL=C comm -3 "$2" "$now" | awk -F '\t' '
            $1 ~ /^system / { print "gone or changed: " substr($1, 8); next }
            $2 ~ /^system / { print "new or changed:  " substr($2, 8); next }
            $2 ~ /^name /   { print "new:             " substr($2, 6) }')
        if [ -n "$difference" ]; then
            printf '%s\n' "$difference"
            echo "host-listing.sh: the run changed the machine (above)" >&2
            exit 1
        fi
        echo "host-listing.sh: /etc, /usr, /var, /opt, the home, /tmp and /run are as they were"
        ;;
    *) sed -n '2,11s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac
