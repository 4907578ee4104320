#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $PAV_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAV_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${PAV_BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build"
