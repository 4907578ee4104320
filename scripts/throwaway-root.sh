#!/bin/sh
# throwaway-root.sh [--root DIR] [--layer PATH]... [--bind PATH]... [--cd DIR] [--] COMMAND [ARG]...
#
# Runs COMMAND as root in a system that is thrown away when it ends: its own mount, process and
# network namespaces over a copy-on-write view of DIR (default /, the running system). Whatever
# the command installs, removes or writes lands in a tmpfs layer above DIR and goes with it, and
# so does every process it left running; DIR itself is never written. Inside, /tmp, /run,
# /dev/shm and /var/lib/BrlAPI are fresh and empty, /proc shows only the system's own processes,
# and there is no network but an unconfigured loopback. /run/throwaway-root shows the command
# the two layers (read-only) and tells a script that it runs in such a system, though not that
# the system was made for it: throwaway systems nest, and a command inherits its caller's.
#
#   --root DIR    the lower layer: a whole system (e.g. a root made by mmdebstrap).
#   --layer PATH  shows PATH (a folder outside DIR's file system, or on another mount) at the
#                 same place inside, copy-on-write as well.
#   --bind PATH   shows PATH at the same place inside, writable: what is written there stays.
#   --cd DIR      the folder COMMAND starts in (default: the current one if it exists inside).
#
# Needs root (CI runs as root). The exit code is COMMAND's; 125 when the system cannot be made.
set -eu

fail() { printf 'throwaway-root.sh: %s\n' "$*" >&2; exit 125; }

if [ "${1:-}" != --inside ]; then
    [ "$(id -u)" = 0 ] || fail "needs root: it mounts file systems in namespaces of its own"
    command -v unshare >/dev/null || fail "unshare (util-linux) is missing"
    # Our own mounts stay ours: private propagation keeps them from reaching the machine's.
    exec unshare --mount --pid --net --fork --propagation private -- "$0" --inside "$(pwd)" "$@"
fi
shift
START=$1
shift

LOWER=/
LAYERS=
BINDS=
while [ $# -gt 0 ]; do
    case $1 in
        --root) [ $# -ge 2 ] || fail "--root needs a folder"; LOWER=$2; shift 2 ;;
        --layer) [ $# -ge 2 ] || fail "--layer needs a path"; LAYERS="$LAYERS
$2"; shift 2 ;;
        --bind) [ $# -ge 2 ] || fail "--bind needs a path"; BINDS="$BINDS
$2"; shift 2 ;;
        --cd) [ $# -ge 2 ] || fail "--cd needs a folder"; START=$2; shift 2 ;;
        --) shift; break ;;
        -*) fail "unknown option $1" ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || fail "no command given"
IFS='
'
for path in "$LOWER" $LAYERS $BINDS; do
    case $path in /*) ;; *) fail "$path is not an absolute path" ;; esac
    [ -d "$path" ] || fail "$path is not a folder"
done
LOWER=$(cd "$LOWER" && pwd -P)

# Everything of the throwaway system lives on one tmpfs, mounted over this namespace's /run
# (the machine's /run is not touched, and no path a caller names is hidden by it).
BASE=/run
mount -t tmpfs -o mode=0700 throwaway "$BASE" || fail "cannot mount a tmpfs"
ROOT=$BASE/root
mkdir "$ROOT" "$BASE/upper" "$BASE/work"
mount -t overlay throwaway -o "lowerdir=$LOWER,upperdir=$BASE/upper,workdir=$BASE/work" "$ROOT" \
    || fail "cannot mount the copy-on-write root over $LOWER"

index=0
for path in $LAYERS; do
    index=$((index + 1))
    mkdir -p "$BASE/layer$index/upper" "$BASE/layer$index/work" "$ROOT$path"
    mount -t overlay throwaway \
        -o "lowerdir=$path,upperdir=$BASE/layer$index/upper,workdir=$BASE/layer$index/work" "$ROOT$path" \
        || fail "cannot mount a copy-on-write view of $path"
done
for path in $BINDS; do
    mkdir -p "$ROOT$path"
    mount --bind "$path" "$ROOT$path" || fail "cannot bind $path"
done

mount -t proc proc "$ROOT/proc" || fail "cannot mount /proc"
mount --rbind /dev "$ROOT/dev" || fail "cannot bind /dev"
mount --rbind /sys "$ROOT/sys" || fail "cannot bind /sys"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$ROOT/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$ROOT/tmp"
mount -t tmpfs -o mode=0755,nosuid,nodev tmpfs "$ROOT/run"
mkdir -m 1777 "$ROOT/run/lock"
# The layers, for a caller that checks what its command left: the lower one as it is, the upper
# one holding every file written, copied up or (as a 0/0 character device) removed.
mkdir -p "$ROOT/run/throwaway-root/lower" "$ROOT/run/throwaway-root/upper"
mount --bind -o ro "$LOWER" "$ROOT/run/throwaway-root/lower"
mount --bind -o ro "$BASE/upper" "$ROOT/run/throwaway-root/upper"
# A braille server's socket there would be shared with every other run.
if [ -d "$ROOT/var/lib/BrlAPI" ]; then
    mount -t tmpfs -o mode=0755 tmpfs "$ROOT/var/lib/BrlAPI"
fi

[ -d "$ROOT$START" ] || START=/
exec chroot "$ROOT" /bin/sh -c 'cd "$1" && shift && exec "$@"' throwaway-root "$START" "$@"
