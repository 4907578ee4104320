#!/usr/bin/env bash
# Builds everything, registers the dice control, the speech object and the help viewer in the
# user's own registry, and starts the game.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAV_BUILD_DIR:-$here/build}
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
bin=$build/bin
"$bin/regsvr" /s "$bin/pavdice.so"
"$bin/regsvr" /s "$bin/gwspeak.so"
"$bin/regsvr" /s "$bin/helpassoc.so"
echo "Built into $bin; registered pavdice.so, gwspeak.so and helpassoc.so. Starting the game."
exec "$bin/quintor"
