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
"$bin/reg" add 'HKCR\.hlp' /ve /d hlpfile /f >/dev/null
"$bin/reg" add 'HKCR\hlpfile\shell\open\command' /ve /d "\"$bin/helpview\" \"%1\"" /f >/dev/null
echo "Built into $bin; registered pavdice.so, gwspeak.so and the help viewer. Starting the game."
exec "$bin/quintor"
