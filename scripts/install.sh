#!/bin/sh
# install.sh — installs Accessible Quintor under a prefix and makes it removable again.
#
#   scripts/install.sh [--build-dir DIR] [--no-build] PREFIX
#
# Builds the tree if needed (cmake --build), installs it with cmake --install into PREFIX
# (programs, modules and platform libraries in PREFIX/lib/quintor, a launcher in PREFIX/bin, the
# desktop entry, icon, metainfo and manual pages under PREFIX/share), registers the
# self-registering modules (the dice control, the speech object and the ".hlp" association) with
# the installed regsvr, creates the installed uninstaller PREFIX/lib/quintor/quintor-uninstall
# and writes the two uninstall registry entries with the installed reg. The uninstaller's
# description lists the modules first (each is unregistered while the libraries it needs are
# still there), then every other installed file, then the folders this install created (removed
# again once empty), and itself last. Folders that existed before stay; a second install into
# the same prefix keeps the folders the first one created on that list.
#
# Works as a normal user into a prefix of their own, and as root into a system-wide prefix such
# as /usr/local, for every user of the machine. The registrations go to the installation's
# machine registry, PREFIX/var/lib/quintor/registry, which only the installer changes (other
# users read its published copy); the uninstaller takes the installation's entries out of it and leaves it,
# as a removed package leaves its state until it is purged. Run as root, everything installed is
# readable by all. PAV_REGISTRY (both hives in one folder), PAV_WINDOWS_DIR and PAV_TMPFILES_DIR
# are honoured as by every program of the tree. The build folder is DIR, else $PAV_BUILD_DIR,
# else <source>/build.
# Any failing step stops the script with a message and a non-zero exit code.
set -eu

PROGRAM_NAME="Accessible Quintor"
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${PAV_BUILD_DIR:-$SOURCE_DIR/build}
BUILD=yes
# The self-registering modules, registered by regsvr and unregistered by the uninstaller.
MODULES="pavdice.so gwspeak.so helpassoc.so"

say() { printf 'install.sh: %s\n' "$*"; }
fail() { printf 'install.sh: error: %s\n' "$*" >&2; exit 1; }
usage() { sed -n '2,25s/^# \{0,1\}//p' "$0" >&2; exit "${1:-2}"; }

while [ $# -gt 0 ]; do
    case $1 in
        --build-dir) [ $# -ge 2 ] || usage; BUILD_DIR=$2; shift 2 ;;
        --no-build) BUILD=no; shift ;;
        -h|--help) usage 0 ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -eq 1 ] || usage

# The path with every part that exists resolved to the folder it really is: the uninstaller
# never follows a link on the way to a file it deletes, so the paths it is given hold none.
physical_path() {
    existing=$1
    rest=
    while [ ! -d "$existing" ]; do
        rest=/${existing##*/}$rest
        existing=${existing%/*}
        [ -n "$existing" ] || existing=/
    done
    existing=$(cd "$existing" && pwd -P) || fail "cannot enter $existing"
    [ "$existing" != / ] || existing=
    printf '%s%s\n' "$existing" "$rest"
}
case $1 in
    /*) PREFIX=$1 ;;
    *) PREFIX=$(pwd)/$1 ;;
esac
PREFIX=$(physical_path "${PREFIX%/}")
[ -n "$PREFIX" ] || fail "the root folder cannot be the prefix"
LIB=$PREFIX/lib/quintor
SHARE=$PREFIX/share
BIN=$PREFIX/bin
UNINSTALLER=$LIB/quintor-uninstall

# A system-wide installation serves every user: its files and its machine registry must be
# readable by all, whatever root's own umask.
if [ "$(id -u)" = 0 ]; then
    umask 022
fi

if [ "$BUILD" = yes ]; then
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        say "configuring $BUILD_DIR"
        cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            || fail "configuring the build folder $BUILD_DIR failed"
    fi
    say "building in $BUILD_DIR"
    cmake --build "$BUILD_DIR" || fail "the build failed"
fi
[ -f "$BUILD_DIR/CMakeCache.txt" ] || fail "$BUILD_DIR is not a configured build folder"

# Every file of the script's own lives in one private folder, gone when the script ends: a name
# beside a mktemp one is a name another user can claim first.
WORK=$(mktemp -d) || fail "cannot create a temporary folder"
trap 'rm -rf "$WORK"' EXIT
trap 'exit 1' HUP INT TERM
UNINSTDESC=$BUILD_DIR/bin/uninstdesc
[ -x "$UNINSTDESC" ] || fail "$UNINSTDESC is missing; build the tree first"

# The folders an install may create, outermost first.
INSTALL_FOLDERS="$PREFIX $PREFIX/lib $LIB $BIN $SHARE $SHARE/applications $SHARE/metainfo
    $SHARE/icons $SHARE/icons/hicolor $SHARE/icons/hicolor/scalable $SHARE/icons/hicolor/scalable/apps
    $SHARE/man $SHARE/man/man1 $SHARE/man/man6 $SHARE/doc $SHARE/doc/quintor $SHARE/quintor
    $SHARE/quintor/sounds"

# The lines of the description an installed uninstaller carries (see uninstall/format): the
# text from the offset in the last 14 bytes up to the 32-byte trailer, lines ended by CR LF.
description_lines() {
    [ "$(tail -c 32 "$1" | head -c 18)" = ZOVEVAZARADOREVEDO ] || return 1
    offset=$(tail -c 14 "$1" | tr -d ' ')
    case $offset in '' | *[!0-9]*) return 1 ;; esac
    tail -c +"$((offset + 1))" "$1" | head -c -32 | tr -d '\n' | tr '\r' '\n'
}

# The folders an earlier install into this prefix created, as its uninstaller lists them.
EARLIER_FOLDERS=
if [ -f "$UNINSTALLER" ]; then
    EARLIER_FOLDERS=$(description_lines "$UNINSTALLER" | sed -n '4,$s|^\(/.*\)/$|\1|p') \
        || fail "cannot read the description of the earlier install's $UNINSTALLER"
fi

# Those of INSTALL_FOLDERS that this install creates, or an earlier one did; outermost first.
CREATED_FOLDERS=
for folder in $INSTALL_FOLDERS; do
    if [ ! -e "$folder" ] || printf '%s\n' "$EARLIER_FOLDERS" | grep -q -x -F -e "$folder"; then
        CREATED_FOLDERS="$CREATED_FOLDERS $folder"
    fi
done

# The outermost created folder on the way from PREFIX down to $1, or nothing: the base up to
# which the uninstaller also removes emptied folders that are not listed.
base_folder() {
    for folder in $CREATED_FOLDERS; do
        case $1/ in "$folder"/*) printf '%s\n' "$folder"; return ;; esac
    done
}
FIRST_BASE=$(base_folder "$LIB")
SECOND_BASE=$(base_folder "$SHARE/doc/quintor")

say "installing into $PREFIX"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" || fail "cmake --install into $PREFIX failed"
MANIFEST=$BUILD_DIR/install_manifest.txt
[ -f "$MANIFEST" ] || fail "cmake --install wrote no $MANIFEST"
for program in quintor regsvr reg helpview pavauninstall $MODULES; do
    [ -e "$LIB/$program" ] || fail "$LIB/$program was not installed"
done

say "registering the modules"
for module in $MODULES; do
    "$LIB/regsvr" /s "$LIB/$module" || fail "registering $LIB/$module failed"
done

# The uninstaller's file list: the modules, every other installed file (the launcher, desktop
# entry, icon, metainfo and manual pages among them), the created folders innermost first (each
# is empty by the time it is tried), and the installed uninstaller last, so that an unsuccessful
# run keeps it.
file_list() {
    for module in $MODULES; do
        printf '%s\n' "$LIB/$module"
    done
    for file in $MODULES pavauninstall quintor-uninstall; do
        printf '%s\n' "$LIB/$file"
    done > "$WORK/skip"
    grep -v -x -F -f "$WORK/skip" "$MANIFEST"
    for folder in $CREATED_FOLDERS; do
        printf '%s/\n' "$folder"
    done | sort -r
    printf '%s\n' "$UNINSTALLER"
}
say "creating the installed uninstaller"
file_list > "$WORK/list" || fail "cannot write the file list"
"$UNINSTDESC" "$LIB/pavauninstall" "$UNINSTALLER" "$PROGRAM_NAME" "$FIRST_BASE" "$SECOND_BASE" \
    --files-from "$WORK/list" || fail "writing the uninstaller $UNINSTALLER failed"
rm -f "$LIB/pavauninstall" || fail "cannot remove $LIB/pavauninstall"

reg_add() {
    "$LIB/reg" add "$@" /f >/dev/null || fail "reg add $1 failed"
}
say "writing the uninstall registry entries"
reg_add "HKLM\\Software\\Quendrix Install\\Installed Programs\\$PROGRAM_NAME" /v Folder /d "$LIB"
reg_add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$PROGRAM_NAME" /v DisplayName /d "$PROGRAM_NAME"
reg_add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$PROGRAM_NAME" /v UninstallString /d "\"$UNINSTALLER\""

say "installed $PROGRAM_NAME; start it with $BIN/quintor, remove it with $UNINSTALLER"
