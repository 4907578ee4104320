#!/bin/sh
# system_security_test.sh BUILD_DIR SOURCE_DIR
#
# What other users of a shared machine must not be able to do to root or to each other, checked
# as root in a throwaway system (scripts/throwaway-root.sh) with the package installed:
#   plugins  Qt plugins planted in every plugin folder name under /tmp, in the folder a program
#            starts in and in the programs' own folder are loaded by neither the game nor the
#            uninstaller, run by root or by a user (a load is seen: the plugins log it, and one
#            run with the plugin folder named on purpose must see it);
#   locks    a user holding every lock it can take on the machine hive (an open read
#            transaction, read locks on the database and its -shm and -wal files) delays
#            neither `reg add` in the machine hive, `regsvr` nor `dpkg -r quintor` by more than
#            a second over its unblocked time;
#   names    a user who fills /tmp with the uninstaller's copy names (files and links) does not
#            stop an uninstall.
# None relies on the kernel's protected_symlinks or protected_regular: the checks hold with them
# on or off, and the machine's settings are left as they are. Skips (exit 77) when not root.
set -eu

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
USER_UID=65534
THROWAWAY=/run/throwaway-root

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL $*"; STATUS=1; }
ok() { echo "ok   $*"; }
STATUS=0

[ "$(id -u)" = 0 ] || skip "the checks install the package and act as root (CI runs as root)"
# A throwaway system of its own, also inside another one (CI's stage): one made for more than
# this test holds the changes of everything else run in it, and those other runs go on meanwhile.
if [ "${THROWAWAY_SYSTEM_OF:-}" != "$0" ]; then
    exec "$SOURCE_DIR/scripts/throwaway-root.sh" --layer "$SOURCE_DIR" --layer "$BUILD_DIR" -- \
        env THROWAWAY_SYSTEM_OF="$0" /bin/sh "$0" "$@"
fi
[ -d "$THROWAWAY/upper" ] || { echo "FAIL the throwaway system shows no layers at $THROWAWAY"; exit 1; }

WORK=$(mktemp -d -p /tmp)
chmod 0755 "$WORK"
as_user() { setpriv --reuid=$USER_UID --regid=$USER_UID --clear-groups "$@"; }

(cd "$WORK" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >/dev/null 2>&1) \
    || { echo "FAIL cpack could not build the package"; exit 1; }
DEB=$(ls "$WORK"/package/quintor_*.deb)
dpkg -i "$DEB" >/dev/null || { echo "FAIL dpkg -i failed"; exit 1; }
LIB=/usr/lib/quintor

# --- plugins --------------------------------------------------------------------------------
PLUGIN_FOLDERS="platforms platformthemes platforminputcontexts styles imageformats iconengines
    xcbglintegrations generic accessible accessiblebridge"
iid() {
    case $1 in
        platforms) echo org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3 ;;
        platformthemes) echo org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1 ;;
        platforminputcontexts) echo org.qt-project.Qt.QPlatformInputContextFactoryInterface.5.1 ;;
        styles) echo org.qt-project.Qt.QStyleFactoryInterface ;;
        imageformats) echo org.qt-project.Qt.QImageIOHandlerFactoryInterface ;;
        iconengines) echo org.qt-project.Qt.QIconEngineFactoryInterface ;;
        xcbglintegrations) echo org.qt-project.Qt.QPA.Xcb.QXcbGlIntegrationFactoryInterface.5.5 ;;
        generic) echo org.qt-project.Qt.QGenericPluginFactoryInterface ;;
        accessible) echo org.qt-project.Qt.QAccessibleFactoryInterface ;;
        accessiblebridge) echo org.qt-project.Qt.QAccessibleBridgeFactoryInterface ;;
    esac
}
MOC=$(pkg-config --variable=libexecdir Qt6Core 2>/dev/null)/moc
[ -x "$MOC" ] || MOC=/usr/lib/qt6/libexec/moc
LOADS=$WORK/plugin-loads
: > "$LOADS"
chmod 0666 "$LOADS"
mkdir -p "$WORK/plugins"
cp "$SOURCE_DIR"/packaging/tests/planted/* "$WORK/plugins/"
for folder in $PLUGIN_FOLDERS; do
    (cd "$WORK/plugins" \
        && sed -e "s/@IID@/$(iid "$folder")/" -e "s/@MOC@/$folder.moc/" PlantedPlugin.cpp > "$folder.cpp" \
        && "$MOC" "$folder.cpp" -o "$folder.moc" \
        && g++ -std=c++17 -shared -fPIC -DPLANTED_LOG="\"$LOADS\"" -DPLANTED_NAME="\"$folder\"" \
               $(pkg-config --cflags Qt6Core) "$folder.cpp" -o "libplanted_$folder.so" $(pkg-config --libs Qt6Core)) &
done
wait
# Every place another user, or a careless start, puts a plugin: a folder of each name under
# /tmp (the uninstaller's copy runs from there), the folder the program starts in, and the
# programs' own folder.
START=/tmp/start
mkdir -p "$START"
for base in /tmp "$START" "$LIB"; do
    for folder in $PLUGIN_FOLDERS; do
        mkdir -p "$base/$folder"
        cp "$WORK/plugins/libplanted_$folder.so" "$base/$folder/"
        cp "$WORK/plugins/libplanted_$folder.so" "$base/"
    done
done
chmod -R a+rwX /tmp/start

# Starts $2... as $1 (root or user) for a few seconds in $START under the offscreen platform.
run_briefly() {
    who=$1
    shift
    home=$WORK/home-$who
    mkdir -p "$home"
    [ "$who" = root ] || chown $USER_UID "$home"
    if [ "$who" = root ]; then runner=; else runner="setpriv --reuid=$USER_UID --regid=$USER_UID --clear-groups"; fi
    (cd "$START" && exec $runner env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
        QT_ACCESSIBILITY=1 "$@" >/dev/null 2>&1) &
    pid=$!
    sleep 3
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pkill -KILL -f '~qz' 2>/dev/null || true
}

# Our programs ignore QT_PLUGIN_PATH; a plain Qt program does not, and shows a planted plugin loads.
run_briefly root env QT_PLUGIN_PATH="$START" "$BUILD_DIR/platform/qtstart/tests/probe/pavqtstart_plain_application"
if grep -q . "$LOADS"; then
    ok "a planted plugin is seen when it is loaded ($(sort -u "$LOADS" | head -n1))"
else
    fail "the planted plugins are not loaded even from a folder named on purpose: the check cannot see a load"
fi
: > "$LOADS"
for who in root user; do
    run_briefly $who /usr/games/quintor
    run_briefly $who "$LIB/pavauninstall"
done
if grep -q . "$LOADS"; then
    sort -u "$LOADS"
    fail "the game or the uninstaller loaded planted plugins (above)"
else
    ok "neither the game nor the uninstaller, run by root or by a user, loaded a planted plugin"
fi
for base in /tmp "$START" "$LIB"; do
    for folder in $PLUGIN_FOLDERS; do
        rm -rf "${base:?}/$folder" "$base/libplanted_$folder.so"
    done
done

# --- locks ----------------------------------------------------------------------------------
HIVE=/var/lib/quintor/registry/HKLM.db
seconds() { date +%s.%N; }
# Runs "$@" and prints how long it took; fails the check when it fails or takes 30 s.
timed_run() {
    start=$(seconds)
    timeout 30 "$@" >/dev/null 2>&1 || { echo fail; return; }
    awk -v start="$start" -v end="$(seconds)" 'BEGIN { printf "%.3f\n", end - start }'
}
mkdir -p "$WORK/holder"
chown $USER_UID "$WORK/holder"
hold_locks() {
    rm -f "$WORK/holder/held"
    as_user /usr/bin/python3 "$SOURCE_DIR/packaging/tests/hold_hive_locks.py" "$HIVE" "$WORK/holder/held" &
    holder=$!
    for _ in $(seq 50); do [ -e "$WORK/holder/held" ] && break; sleep 0.1; done
    [ -e "$WORK/holder/held" ] || fail "the user could not take the hive's locks"
}
release_locks() { kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; }
check_not_blocked() {
    what=$1
    free=$2
    held=$3
    if [ "$held" = fail ]; then
        fail "$what failed or hung while a user held the hive's locks"
    elif awk -v held="$held" -v free="$free" 'BEGIN { exit !(held > free + 1) }'; then
        fail "$what took $held s while a user held the hive's locks, $free s without"
    else
        ok "$what took $held s while a user held the hive's locks ($free s without)"
    fi
}
chmod a+r "$HIVE"
REG_ADD="$LIB/reg add HKLM\\Software\\Locks /v Probe /d 1 /f"
free=$(timed_run $REG_ADD)
hold_locks; held=$(timed_run $REG_ADD); release_locks
check_not_blocked "reg add in the machine hive" "$free" "$held"
free=$(timed_run "$LIB/regsvr" /s "$LIB/helpassoc.so")
hold_locks; held=$(timed_run "$LIB/regsvr" /s "$LIB/helpassoc.so"); release_locks
check_not_blocked "regsvr" "$free" "$held"
free=$(timed_run dpkg -r quintor)
if dpkg -i "$DEB" >/dev/null 2>&1; then
    hold_locks; held=$(timed_run dpkg -r quintor); release_locks
    check_not_blocked "dpkg -r quintor" "$free" "$held"
else
    fail "the package could not be installed again after the locked runs"
fi
dpkg -P quintor >/dev/null 2>&1 || true

# --- names ----------------------------------------------------------------------------------
"$SOURCE_DIR/scripts/install.sh" --build-dir "$BUILD_DIR" --no-build /usr/local >/dev/null \
    || { echo "FAIL install.sh into /usr/local failed"; exit 1; }
printf 'root-only\n' > "$WORK/victim"
as_user /usr/bin/python3 - "$WORK/victim" <<'PY'
import os, sys
victim = sys.argv[1]
for n in range(100000):
    for stem in ("quintor-uninstall", "pavauninstall", ""):
        name = "/tmp/%s~qz%d.EXE" % (stem, n)
        try:
            if n % 2:
                os.symlink(victim, name)
            else:
                open(name, "w").close()
        except OSError:
            pass
PY
ok "a user made $(find /tmp -maxdepth 1 -name '*~qz*' | wc -l) names of the uninstaller's copies in /tmp"
mkdir -p "$WORK/checks"
cp "$SOURCE_DIR"/game/tests/a11y/*.py "$SOURCE_DIR"/packaging/tests/*.py "$WORK/checks/"
if timeout 120 /usr/bin/python3 "$WORK/checks/remove_with_uninstaller.py" /usr/local/lib/quintor/quintor-uninstall "$WORK"; then
    [ ! -e /usr/local/lib/quintor ] || fail "the uninstall left /usr/local/lib/quintor"
    [ "$(cat "$WORK/victim")" = root-only ] || fail "the uninstaller wrote through a user's link"
    ok "the uninstall went through a /tmp full of the user's names"
else
    fail "a /tmp full of the user's names stopped the uninstall"
fi

[ "$STATUS" = 0 ] && echo "every security check passed"
exit "$STATUS"
