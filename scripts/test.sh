#!/usr/bin/env bash
# Builds everything and runs every test: the unit and window tests under Qt's offscreen platform,
# and the screen-reader checks under Xvfb with a D-Bus session and the accessibility bus.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAV_BUILD_DIR:-$here/build}
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
