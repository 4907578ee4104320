#!/bin/sh
# stage-test.sh SUITE
#
# Runs the suite's normal build and all its tests, the screen-reader checks with Orca among them,
# in the Debian SUITE root that scripts/stage-root.sh made, as a throwaway system over it (its
# own mount, process and network namespaces; fresh /tmp, /run and /var/lib/BrlAPI): the root
# stays as it was made. The source tree is shown inside at its own path, writable, and the build
# goes to build-SUITE in it. The root already holds the packages (deps.sh made it with them);
# the benchmarks are left out (they run in no test), the sanitizer and fuzz builds run on the
# machine only.
set -eu

SUITE=${1:?usage: stage-test.sh SUITE}
here=$(cd "$(dirname "$0")/.." && pwd -P)
ROOT=/var/cache/quintor/roots/$SUITE
[ -d "$ROOT" ] || { echo "stage-test.sh: no $ROOT; run scripts/deps.sh --stage $SUITE" >&2; exit 1; }
exec "$here/scripts/throwaway-root.sh" --root "$ROOT" --bind "$here" --cd "$here" -- \
    /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 CI="${CI:-}" /bin/sh -c 'PAV_BUILD_DIR="$1" "$2/scripts/build.sh" -DPAV_BENCHMARKS=OFF &&
        ctest --test-dir "$1" --output-on-failure -j "$(nproc)"' stage "$here/build-$SUITE" "$here"
