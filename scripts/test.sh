#!/usr/bin/env bash
# Runs every test of a build folder (default: build): each test in its own process through ctest,
# then the whole test binary once in one process (so no test depends on running alone), then
# checks the content. FRUITSLICE_ONE_PROCESS=0 leaves out the one-process run (the sanitizer
# build, where it would take many minutes more to run the same tests again).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ "${FRUITSLICE_ONE_PROCESS:-1}" != 0 ]; then
  "$build/fruitslice_tests" --gtest_brief=1
fi
"$build/fruitslice" --check-content --headless
