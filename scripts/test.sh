#!/usr/bin/env bash
# Builds everything and runs every test: the unit and window tests under Qt's offscreen platform,
# the screen-reader checks under Xvfb with a D-Bus session and the accessibility bus; then every
# test but the screen-reader and package checks once more in a build with the address and
# undefined-behaviour sanitizers; then each fuzz target for a few seconds on its saved corpus
# (clang and libFuzzer, under the same sanitizers), so that a parser regression fails here too.
# PAV_TEST_BUILDS names the builds to run, of "normal sanitized fuzz" (all three unless set).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
builds=" ${PAV_TEST_BUILDS:-normal sanitized fuzz} "
"$here/scripts/deps.sh"

if [[ $builds == *" normal "* ]]; then
  build=${PAV_BUILD_DIR:-$here/build}
  "$here/scripts/build.sh"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

if [[ $builds == *" sanitized "* ]]; then
  sanitized=${PAV_SANITIZED_BUILD_DIR:-$here/build-sanitized}
  cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAV_SANITIZE=ON \
        -DPAV_BENCHMARKS=OFF >/dev/null
  cmake --build "$sanitized"
  # The screen-reader and package checks drive the built programs from outside, through Orca and
  # dpkg, for minutes each; the normal build runs them, on both releases. Here they would take a
  # two-core machine past CI's time.
  ctest --test-dir "$sanitized" --output-on-failure -j "$(nproc)" -LE '^(a11y|package)$'
fi

if [[ $builds == *" fuzz "* ]]; then
  fuzz=${PAV_FUZZ_BUILD_DIR:-$here/build-fuzz}
  cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DPAV_FUZZ=ON -DPAV_SANITIZE=ON -DPAV_TESTS=OFF \
        -DPAV_BENCHMARKS=OFF >/dev/null
  cmake --build "$fuzz" --target fuzzers
  ctest --test-dir "$fuzz" -L fuzz --output-on-failure -j "$(nproc)"
fi
