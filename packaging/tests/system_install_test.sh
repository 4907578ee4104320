#!/bin/sh
# system_install_test.sh package|script BUILD_DIR SOURCE_DIR
#
# A system-wide installation, end to end, as root in a throwaway system (scripts/throwaway-root.sh:
# a copy-on-write view of this machine, gone when the test ends; the test enters one itself):
#   package  builds the Debian package from BUILD_DIR twice, the second time at a lower version;
#            installs the lower one with dpkg -i and upgrades it to the real one, has an
#            unprivileged player start the game and root start the shipped uninstaller, then
#            checks that dpkg -r leaves no file of the package and no registration in the
#            machine registry, and that dpkg -P leaves the system as it was before the install;
#   script   the same with scripts/install.sh into /usr/local, removed by the installed
#            uninstaller: the system as it was, but for the emptied machine registry.
# Skips (exit 77) when not root.
set -eu

MODE=$1
BUILD_DIR=$(cd "$2" && pwd)
SOURCE_DIR=$(cd "$3" && pwd)
PLAYER_UID=65534
DICE_CLSID='{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}'
THROWAWAY=/run/throwaway-root

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL $*"; exit 1; }
ok() { echo "ok   $*"; }

[ "$(id -u)" = 0 ] || skip "a system-wide installation needs root (CI runs as root)"
command -v dpkg >/dev/null || skip "dpkg is not on this machine"
# A throwaway system of its own, also inside another one (CI's stage): one made for more than
# this test holds the changes of everything else run in it, and those other runs go on meanwhile.
if [ "${THROWAWAY_SYSTEM_OF:-}" != "$0" ]; then
    exec "$SOURCE_DIR/scripts/throwaway-root.sh" --layer "$SOURCE_DIR" --layer "$BUILD_DIR" -- \
        env THROWAWAY_SYSTEM_OF="$0" /bin/sh "$0" "$@"
fi
[ -d "$THROWAWAY/upper" ] || { echo "FAIL the throwaway system shows no layers at $THROWAWAY"; exit 1; }

# installed, config-files (removed, not purged), not-installed, ...
package_state() {
    state=$(dpkg-query -W -f='${db:Status-Status}' quintor 2>/dev/null) || state=not-installed
    printf '%s\n' "${state:-not-installed}"
}

WORK=$(mktemp -d -p /tmp)
chmod 0755 "$WORK"
trap 'rm -rf "$WORK"' EXIT

# What the throwaway system holds now that its lower layer did not, one line each: "left PATH"
# for a file, link or folder that is new or changed, "removed PATH" for one that is gone. Paths
# matching the extended expression $1 (the system's own records) are not reported.
changes() {
    (cd "$THROWAWAY/upper" && find . -mindepth 1 | sed 's|^\.||' | sort) | grep -v -E -x "$1" |
    while IFS= read -r path; do
        now=$THROWAWAY/upper$path
        was=$THROWAWAY/lower$path
        if [ -c "$now" ] && [ "$(stat -c %t:%T "$now")" = 0:0 ]; then
            echo "removed $path"
        elif [ -d "$now" ] && [ ! -L "$now" ]; then
            [ -d "$was" ] && [ ! -L "$was" ] || echo "left $path/"
        elif [ -L "$now" ]; then
            [ -L "$was" ] && [ "$(readlink "$now")" = "$(readlink "$was")" ] || echo "left $path"
        elif [ -f "$was" ] && [ ! -L "$was" ] && cmp -s "$now" "$was" \
            && [ "$(stat -c %a:%u:%g "$now")" = "$(stat -c %a:%u:%g "$was")" ]; then
            :
        else
            echo "left $path"
        fi
    done
}

# dpkg's and apt's own records of what happened, its logs, and the caches its triggers rebuild.
SYSTEM_RECORDS='/var|/var/lib|/var/log|/var/log/.*|/var/lib/dpkg(/.*)?|/var/cache|/var/cache/(man|debconf|ldconfig)(/.*)?|/etc/ld\.so\.cache'

expect_as_before() {
    changes "$SYSTEM_RECORDS${1:+|$1}" > "$WORK/changes"
    if [ -s "$WORK/changes" ]; then
        cat "$WORK/changes"
        fail "the system is not as it was before the install (above)"
    fi
    ok "the system is as it was before the install${2:+ $2}"
}

# The machine registry as the build tree's reg sees a copy of it, as a .reg export (empty
# when there is no hive).
export_machine_registry() {
    rm -rf "$WORK/hive-copy" "$WORK/hkcr.reg"
    mkdir -p "$WORK/hive-copy"
    [ -f "$1/HKLM.db" ] || { : > "$WORK/hkcr.reg"; return; }
    cp "$1/HKLM.db" "$WORK/hive-copy/"
    PAV_REGISTRY="$WORK/hive-copy" "$BUILD_DIR/bin/reg" export HKLM "$WORK/hkcr.reg" /y >/dev/null \
        || fail "the machine registry $1/HKLM.db cannot be read"
}

expect_registered() {
    "$1/reg" query "HKCR\\CLSID\\$DICE_CLSID\\InprocServer32" | grep -q "$1/pavdice.so" \
        || fail "the dice control is not registered in the machine registry"
    "$1/reg" query 'HKCR\GWSpeak.Speak' >/dev/null || fail "the speech object is not registered"
    "$1/reg" query 'HKCR\.hlp' /ve | grep -q Quintor.HelpFile || fail "the help association is not registered"
    ok "the dice control, the speech object and the help association are in the machine registry"
}

expect_unregistered() {
    export_machine_registry "$1"
    if iconv -f UTF-16LE -t UTF-8 "$WORK/hkcr.reg" 2>/dev/null | grep -i -e quintor -e 1DEBA8E -e gwspeak -e '\.hlp'; then
        fail "the machine registry $1 still holds the registrations above"
    fi
    ok "no registration is left in the machine registry $1"
}

# The hive itself is root's alone, so that no reader can hold its locks; every user reads the
# copy published beside it.
expect_readable_by_all() {
    [ "$(stat -c %a "$1/HKLM.db")" = 600 ] || fail "$1/HKLM.db is not root's alone: $(stat -c %A "$1/HKLM.db")"
    for item in "$1" "$1/HKLM.db-published"; do
        [ -e "$item" ] || fail "$item is missing"
        case $(stat -c %A "$item") in
            ?r??r??r??) ;;
            *) fail "$item is not readable by every user: $(stat -c %A "$item")" ;;
        esac
        [ "$(stat -c %u "$item")" = 0 ] || fail "$item does not belong to root"
    done
    ok "the machine registry's published copy is readable by every user, the hive is root's alone"
}

# The unprivileged player starts the installed game in a private desktop with a fresh home.
play_as_player() {
    game=$1
    checks=$WORK/checks
    mkdir -p "$checks" "$WORK/player"
    cp "$SOURCE_DIR"/game/tests/a11y/*.py "$SOURCE_DIR"/packaging/tests/*.py "$checks/"
    chmod -R a+rX "$checks"
    chown "$PLAYER_UID:$PLAYER_UID" "$WORK/player"
    setpriv --reuid=$PLAYER_UID --regid=$PLAYER_UID --clear-groups --reset-env \
        env PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$WORK/player" LANG=C.UTF-8 \
        /usr/bin/python3 "$checks/check_installed_game.py" "$game" "$WORK/player" \
        || fail "the unprivileged player could not play the installed game (see above)"
    ok "an unprivileged player with a fresh home played the installed game"
}

# Every file and link the package or the install had is gone, and so are its own folders.
expect_gone() {
    while IFS= read -r path; do
        if [ -e "$path" ] || [ -L "$path" ]; then
            fail "$path is still there"
        fi
    done < "$1"
    ok "no file of the installation is left ($(wc -l < "$1") checked)"
}

# The package built from the build folder, at the tree's version or at the one given.
build_package() {
    out=$WORK/package${1:+-$1}
    (cd "$WORK" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$out" \
        ${1:+-D CPACK_DEBIAN_PACKAGE_VERSION=$1} >/dev/null) || fail "cpack could not build the package"
    ls "$out"/quintor_*.deb
}

package_version() { dpkg-query -W -f='${Version}' quintor 2>/dev/null; }

# The shipped uninstaller started by root: it has no description, says so, and leaves its
# temporary copy listed for deletion at the next start, as a user's try of it would.
start_shipped_uninstaller() {
    mkdir -p "$WORK/root-desktop"
    /usr/bin/python3 "$WORK/checks/run_shipped_uninstaller.py" /usr/lib/quintor/pavauninstall \
        "$WORK/root-desktop" || fail "the shipped uninstaller did not end with its message"
    grep -q '~qz' /etc/tmpfiles.d/pav-delete-at-restart.conf \
        || fail "the shipped uninstaller's copy is not listed for deletion at the next start"
    ok "root started the shipped uninstaller; its copy is listed for deletion at the next start"
}

package_test() {
    [ "$(package_state)" = not-installed ] \
        || skip "the package quintor is known to dpkg on this machine ($(package_state))"
    deb=$(build_package)
    older=$(build_package 0.9.0)
    ok "built $(basename "$deb") and $(basename "$older")"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/$' > "$WORK/entries"
    # The package's own files and folders; shared folders such as /usr/share are not its own.
    grep -v -x -e /usr -e /usr/bin -e /usr/games -e /usr/lib -e /usr/share -e /usr/share/applications \
        -e /usr/share/doc -e /usr/share/icons -e /usr/share/icons/hicolor -e /usr/share/icons/hicolor/scalable \
        -e /usr/share/icons/hicolor/scalable/apps -e /usr/share/man -e /usr/share/man/man1 \
        -e /usr/share/man/man6 -e /usr/share/metainfo "$WORK/entries" > "$WORK/own"

    dpkg -i "$older" >/dev/null || fail "dpkg -i of the older package failed"
    expect_registered /usr/lib/quintor
    dpkg -i "$deb" >/dev/null || fail "dpkg -i upgrading to $(basename "$deb") failed"
    [ "$(package_version)" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the upgrade left version $(package_version)"
    ok "dpkg -i upgraded the package from 0.9.0 to $(package_version)"
    expect_registered /usr/lib/quintor
    expect_readable_by_all /var/lib/quintor/registry
    play_as_player /usr/games/quintor
    start_shipped_uninstaller

    dpkg -r quintor >/dev/null || fail "dpkg -r failed"
    expect_gone "$WORK/own"
    expect_unregistered /var/lib/quintor/registry
    if find /tmp -name '*~qz*' | grep .; then
        fail "dpkg -r left the shipped uninstaller's copies above"
    fi
    ok "dpkg -r removed the uninstaller's copy"
    dpkg -P quintor >/dev/null || fail "dpkg -P failed"
    [ ! -e /var/lib/quintor ] || fail "dpkg -P left /var/lib/quintor: $(find /var/lib/quintor)"
    expect_as_before "" "after dpkg -P"
}

script_test() {
    prefix=/usr/local
    for own in "$prefix/lib/quintor" "$prefix/var/lib/quintor"; do
        [ -e "$own" ] && skip "$own exists on this machine"
    done
    # install.sh keeps its temporary files in a folder of its own, gone when it ends: it makes
    # nothing but a private folder directly in the shared temporary folder, and another user who
    # links names beside each new name there to a file of root's changes nothing.
    mkdir -m 1777 "$WORK/install-tmp"
    printf 'root-only\n' > "$WORK/victim"
    : > "$WORK/claims"
    chown $PLAYER_UID "$WORK/claims"
    setpriv --reuid=$PLAYER_UID --regid=$PLAYER_UID --clear-groups /usr/bin/python3 \
        "$SOURCE_DIR/packaging/tests/claim_temporary_names.py" "$WORK/install-tmp" "$WORK/victim" \
        "$WORK/claims" .skip .list .tmp &
    claimer=$!
    until grep -q watching "$WORK/claims"; do sleep 0.1; done
    TMPDIR="$WORK/install-tmp" "$SOURCE_DIR/scripts/install.sh" --build-dir "$BUILD_DIR" --no-build "$prefix" >/dev/null \
        || { kill "$claimer"; fail "install.sh into $prefix failed"; }
    kill "$claimer"
    wait "$claimer" 2>/dev/null || true
    [ "$(cat "$WORK/victim")" = root-only ] || fail "install.sh wrote through another user's link: $(head -c 200 "$WORK/victim")"
    grep -q ' folder 700 0$' "$WORK/claims" || fail "install.sh made no private folder in TMPDIR: $(cat "$WORK/claims")"
    if grep -v -e '^watching$' -e ' folder 700 0$' -e " $PLAYER_UID\$" "$WORK/claims"; then
        fail "install.sh made the names above directly in the shared TMPDIR"
    fi
    if find "$WORK/install-tmp" -mindepth 1 -user 0 | grep .; then
        fail "install.sh left the temporary files above"
    fi
    ok "install.sh made only a private folder in TMPDIR, wrote through no other user's link and left nothing"
    # The manifest's last line has no line end.
    { cat "$BUILD_DIR/install_manifest.txt"; echo; echo "$prefix/lib/quintor/quintor-uninstall"; } \
        | sed '/^$/d' > "$WORK/installed"
    ok "install.sh installed into $prefix as root"
    expect_registered "$prefix/lib/quintor"
    expect_readable_by_all "$prefix/var/lib/quintor/registry"
    play_as_player "$prefix/bin/quintor"

    # The uninstaller's temporary copy and its boot-time removal stay inside the test's folder.
    mkdir -p "$WORK/tmp" "$WORK/tmpfiles.d" "$WORK/windows"
    TMPDIR="$WORK/tmp" PAV_TMPFILES_DIR="$WORK/tmpfiles.d" PAV_WINDOWS_DIR="$WORK/windows" \
        /usr/bin/python3 "$WORK/checks/remove_with_uninstaller.py" "$prefix/lib/quintor/quintor-uninstall" "$WORK" \
        || fail "the installed uninstaller did not remove the installation"
    expect_gone "$WORK/installed"
    expect_unregistered "$prefix/var/lib/quintor/registry"
    # What stays is the machine registry, emptied of the installation's entries, as a removed
    # but not purged package leaves its own.
    expect_as_before "$prefix/var|$prefix/var/lib|$prefix/var/lib/quintor(/registry(/HKLM\.db.*)?)?" \
        "but for the emptied machine registry"
}

case $MODE in
    package) package_test ;;
    script) script_test ;;
    *) echo "usage: system_install_test.sh package|script BUILD_DIR SOURCE_DIR" >&2; exit 2 ;;
esac
echo "the system-wide $MODE installation passed every check"
