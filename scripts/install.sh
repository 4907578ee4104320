#!/bin/sh
# install.sh — installs Accessible Quintor under a prefix and makes it removable again.
#
#   scripts/install.sh [--build-dir DIR] [--no-build] PREFIX
#
# Builds the tree if needed (cmake --build), installs it with cmake --install into PREFIX
# (programs, modules and platform libraries in PREFIX/lib/quintor, a launcher in PREFIX/bin),
# registers the dice control and the speech module with the installed regsvr, registers the
# ".hlp" association and writes the two uninstall registry entries with the installed reg,
# installs a desktop entry and an icon under PREFIX/share, and creates the installed uninstaller
# PREFIX/lib/quintor/quintor-uninstall, which lists every installed file (itself last) and
# removes again the folders this install created, once they are empty; folders that existed
# before (a shared bin or share) stay.
#
# Works as a normal user into a prefix of their own. The registry, the Windows folder and the
# tmpfiles folder come from PAV_REGISTRY, PAV_WINDOWS_DIR and PAV_TMPFILES_DIR as for every
# program of the tree. The build folder is DIR, else $PAV_BUILD_DIR, else <source>/build.
# Any failing step stops the script with a message and a non-zero exit code.
set -eu

PROGRAM_NAME="Accessible Quintor"
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${PAV_BUILD_DIR:-$SOURCE_DIR/build}
BUILD=yes

say() { printf 'install.sh: %s\n' "$*"; }
fail() { printf 'install.sh: error: %s\n' "$*" >&2; exit 1; }
usage() { sed -n '2,18s/^# \{0,1\}//p' "$0" >&2; exit "${1:-2}"; }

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
case $1 in
    /*) PREFIX=$1 ;;
    *) PREFIX=$(pwd)/$1 ;;
esac
PREFIX=${PREFIX%/}
LIB=$PREFIX/lib/quintor
SHARE=$PREFIX/share/quintor
UNINSTALLER=$LIB/quintor-uninstall

# The uppermost folder on the way from PREFIX down to $1 that does not exist yet: the install
# creates it, so the uninstaller may remove it again once it is empty. Nothing above it is ever
# removed; an existing folder (PREFIX itself, a shared bin or share) stays.
first_new_folder() {
    folder=$PREFIX
    if [ ! -e "$folder" ]; then
        printf '%s\n' "$folder"
        return
    fi
    rest=${1#"$PREFIX"/}
    while [ -n "$rest" ]; do
        part=${rest%%/*}
        folder=$folder/$part
        if [ ! -e "$folder" ]; then
            printf '%s\n' "$folder"
            return
        fi
        [ "$part" = "$rest" ] && break
        rest=${rest#*/}
    done
    printf '%s\n' "$1"
}
FIRST_BASE=$(first_new_folder "$LIB")
SECOND_BASE=$(first_new_folder "$SHARE")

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
UNINSTDESC=$BUILD_DIR/bin/uninstdesc
[ -x "$UNINSTDESC" ] || fail "$UNINSTDESC is missing; build the tree first"

say "installing into $PREFIX"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" || fail "cmake --install into $PREFIX failed"
MANIFEST=$BUILD_DIR/install_manifest.txt
[ -f "$MANIFEST" ] || fail "cmake --install wrote no $MANIFEST"
for program in quintor regsvr reg helpview pavauninstall pavdice.so gwspeak.so; do
    [ -e "$LIB/$program" ] || fail "$LIB/$program was not installed"
done

say "registering the modules"
"$LIB/regsvr" /s "$LIB/pavdice.so" || fail "registering $LIB/pavdice.so failed"
"$LIB/regsvr" /s "$LIB/gwspeak.so" || fail "registering $LIB/gwspeak.so failed"

reg_add() {
    "$LIB/reg" add "$@" /f >/dev/null || fail "reg add $1 failed"
}
say "registering the .hlp association"
reg_add 'HKCR\.hlp' /ve /d 'Quintor.HelpFile'
reg_add 'HKCR\Quintor.HelpFile' /ve /d 'Help file'
reg_add 'HKCR\Quintor.HelpFile\shell\open\command' /ve /d "\"$LIB/helpview\" \"%1\""

say "installing the launcher, the desktop entry and the icon"
mkdir -p "$PREFIX/bin" "$PREFIX/share/applications" "$SHARE" || fail "cannot create the folders under $PREFIX"
ln -sfn ../lib/quintor/quintor "$PREFIX/bin/quintor" || fail "cannot create $PREFIX/bin/quintor"
ICON=$SHARE/accessible-quintor.svg
cat > "$ICON" <<'SVG' || fail "cannot write $ICON"
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">
  <rect x="6" y="6" width="52" height="52" rx="10" fill="#ffffff" stroke="#1a1a1a" stroke-width="4"/>
  <g fill="#1a1a1a">
    <circle cx="20" cy="20" r="5"/><circle cx="44" cy="20" r="5"/><circle cx="32" cy="32" r="5"/>
    <circle cx="20" cy="44" r="5"/><circle cx="44" cy="44" r="5"/>
  </g>
</svg>
SVG
DESKTOP=$PREFIX/share/applications/accessible-quintor.desktop
cat > "$DESKTOP" <<DESKTOP_ENTRY || fail "cannot write $DESKTOP"
[Desktop Entry]
Type=Application
Name=$PROGRAM_NAME
Comment=A five-dice scoring game played from the keyboard with speech
Exec=$PREFIX/bin/quintor
Icon=$ICON
Terminal=false
Categories=Game;
DESKTOP_ENTRY

say "creating the installed uninstaller"
LIST=$(mktemp) || fail "cannot create a temporary file"
trap 'rm -f "$LIST"' EXIT
{
    grep -v -x -F -e "$LIB/pavauninstall" -e "$UNINSTALLER" "$MANIFEST"
    printf '%s\n' "$PREFIX/bin/quintor" "$DESKTOP" "$ICON" "$UNINSTALLER"
} > "$LIST" || fail "cannot write the file list"
"$UNINSTDESC" "$LIB/pavauninstall" "$UNINSTALLER" "$PROGRAM_NAME" "$FIRST_BASE" "$SECOND_BASE" \
    --files-from "$LIST" || fail "writing the uninstaller $UNINSTALLER failed"
rm -f "$LIB/pavauninstall" || fail "cannot remove $LIB/pavauninstall"

say "writing the uninstall registry entries"
reg_add "HKLM\\Software\\Quendrix Install\\Installed Programs\\$PROGRAM_NAME" /v Folder /d "$LIB"
reg_add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$PROGRAM_NAME" /v DisplayName /d "$PROGRAM_NAME"
reg_add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$PROGRAM_NAME" /v UninstallString /d "\"$UNINSTALLER\""

say "installed $PROGRAM_NAME; start it with $PREFIX/bin/quintor, remove it with $UNINSTALLER"
