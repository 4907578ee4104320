#!/bin/sh
# system_install_test.sh package|script BUILD_DIR SOURCE_DIR
#
# A system-wide installation, end to end, as root on a machine that may be changed:
#   package  builds the Debian package from BUILD_DIR, installs it with dpkg -i, has an
#            unprivileged player start the game, then checks that dpkg -r and dpkg -P leave no
#            file of the package and no registration in the machine registry;
#   script   the same with scripts/install.sh into /usr/local, removed by the installed
#            uninstaller.
# Skips (exit 77) when not root, or when the machine already has such an installation, which
# the test would replace. Runs one at a time on a machine (a lock in /run/lock).
set -eu

MODE=$1
BUILD_DIR=$(cd "$2" && pwd)
SOURCE_DIR=$(cd "$3" && pwd)
PLAYER_UID=65534
DICE_CLSID='{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}'

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL $*"; exit 1; }
ok() { echo "ok   $*"; }

[ "$(id -u)" = 0 ] || skip "a system-wide installation needs root (CI runs as root); run the test as root on a machine that may be changed"
command -v dpkg >/dev/null || skip "dpkg is not on this machine"

LOCK_DIR=/run/lock
[ -d "$LOCK_DIR" ] || LOCK_DIR=/var/lock
exec 9>"$LOCK_DIR/pav-system-install-test.lock"
flock 9

# installed, config-files (removed, not purged), not-installed, ...
package_state() {
    state=$(dpkg-query -W -f='${db:Status-Status}' quintor 2>/dev/null) || state=not-installed
    printf '%s\n' "${state:-not-installed}"
}

WORK=$(mktemp -d /tmp/pav-system-install-XXXXXX)
chmod 0755 "$WORK"
INSTALLED_BY_TEST=no
INSTALLED_PREFIX=
cleanup() {
    if [ "$INSTALLED_BY_TEST" = yes ] && [ "$(package_state)" != not-installed ]; then
        dpkg -P quintor >/dev/null 2>&1 || echo "could not purge the package quintor" >&2
    fi
    if [ -n "$INSTALLED_PREFIX" ]; then
        remove_script_install "$INSTALLED_PREFIX"
    fi
    rm -rf "$WORK"
}

# Whatever a failed run of the script test left of its installation: the files install.sh
# installed (the manifest) and the state folder, then the folders that were not there before.
remove_script_install() {
    if [ -f "$WORK/installed" ]; then
        while IFS= read -r path; do
            rm -f "$path"
        done < "$WORK/installed"
    fi
    rm -rf "$1/var/lib/quintor"
    folders_under "$1" | sort -r | while IFS= read -r folder; do
        grep -q -x -F "$folder" "$WORK/folders-before" || rmdir "$folder" 2>/dev/null || true
    done
}
trap cleanup EXIT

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

expect_readable_by_all() {
    for item in "$1" "$1/HKLM.db"; do
        [ -e "$item" ] || fail "$item is missing"
        case $(stat -c %A "$item") in
            ?r??r??r??) ;;
            *) fail "$item is not readable by every user: $(stat -c %A "$item")" ;;
        esac
        [ "$(stat -c %u "$item")" = 0 ] || fail "$item does not belong to root"
    done
    ok "the machine registry is readable by every user and belongs to root"
}

# The unprivileged player starts the installed game in a private desktop with a fresh home.
play_as_player() {
    game=$1
    checks=$WORK/checks
    mkdir -p "$checks" "$WORK/player"
    cp "$SOURCE_DIR"/game/tests/a11y/*.py "$SOURCE_DIR/packaging/tests/check_installed_game.py" \
       "$SOURCE_DIR/packaging/tests/remove_with_uninstaller.py" "$checks/"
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

package_test() {
    [ "$(package_state)" = not-installed ] \
        || skip "the package quintor is known to dpkg on this machine ($(package_state)); the test would remove it"
    [ -e /var/lib/quintor ] && skip "/var/lib/quintor exists; the test would remove it"
    (cd "$WORK" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >/dev/null) \
        || fail "cpack could not build the package"
    deb=$(ls "$WORK"/package/quintor_*.deb)
    ok "built $(basename "$deb")"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/$' > "$WORK/entries"
    # The package's own files and folders; shared folders such as /usr/share are not its own.
    grep -v -x -e /usr -e /usr/bin -e /usr/games -e /usr/lib -e /usr/share -e /usr/share/applications \
        -e /usr/share/doc -e /usr/share/icons -e /usr/share/icons/hicolor -e /usr/share/icons/hicolor/scalable \
        -e /usr/share/icons/hicolor/scalable/apps -e /usr/share/man -e /usr/share/man/man1 \
        -e /usr/share/man/man6 -e /usr/share/metainfo "$WORK/entries" > "$WORK/own"

    INSTALLED_BY_TEST=yes
    dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    ok "dpkg -i installed the package"
    expect_registered /usr/lib/quintor
    expect_readable_by_all /var/lib/quintor/registry
    play_as_player /usr/games/quintor

    dpkg -r quintor >/dev/null || fail "dpkg -r failed"
    expect_gone "$WORK/own"
    expect_unregistered /var/lib/quintor/registry
    dpkg -P quintor >/dev/null || fail "dpkg -P failed"
    [ ! -e /var/lib/quintor ] || fail "dpkg -P left /var/lib/quintor: $(find /var/lib/quintor)"
    ok "dpkg -P removed the machine registry"
}

# The folders under $1, one a line, sorted.
folders_under() { find "$1" -xdev -type d 2>/dev/null | sort; }

script_test() {
    prefix=/usr/local
    for own in "$prefix/lib/quintor" "$prefix/var/lib/quintor"; do
        [ -e "$own" ] && skip "$own exists; the test would replace that installation"
    done
    folders_under "$prefix" > "$WORK/folders-before"
    INSTALLED_PREFIX=$prefix
    "$SOURCE_DIR/scripts/install.sh" --build-dir "$BUILD_DIR" --no-build "$prefix" >/dev/null \
        || fail "install.sh into $prefix failed"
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
    folders_under "$prefix" | grep -v -x -e "$prefix/var" -e "$prefix/var/lib" -e "$prefix/var/lib/quintor" \
        -e "$prefix/var/lib/quintor/registry" > "$WORK/folders-after"
    if ! cmp -s "$WORK/folders-before" "$WORK/folders-after"; then
        diff "$WORK/folders-before" "$WORK/folders-after" | sed -n 's/^> /left: /p'
        fail "the uninstaller left folders that the install created"
    fi
    ok "the installed uninstaller removed every folder the install created"
}

case $MODE in
    package) package_test ;;
    script) script_test ;;
    *) echo "usage: system_install_test.sh package|script BUILD_DIR SOURCE_DIR" >&2; exit 2 ;;
esac
echo "the system-wide $MODE installation passed every check"
