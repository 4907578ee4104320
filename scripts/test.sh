#!/usr/bin/env bash
# Builds everything and runs every test: the unit and window tests under Qt's offscreen platform,
# the screen-reader checks under Xvfb with a D-Bus session and the accessibility bus, and then the
# game's randomized soak once more in a build with the address and undefined-behaviour sanitizers.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAV_BUILD_DIR:-$here/build}
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

sanitized=${PAV_SANITIZED_BUILD_DIR:-$here/build-sanitized}
cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAV_SANITIZE=ON \
      -DPAV_BENCHMARKS=OFF >/dev/null
cmake --build "$sanitized" --target quintor_soak_tests
ctest --test-dir "$sanitized" -L soak --output-on-failure
