#!/usr/bin/env bash
# Runs every test of a build folder (default: build): each test in its own process through ctest,
# then the whole test binary once in one process (so no test depends on running alone), then
# checks the content.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
"$build/fruitslice_tests" --gtest_brief=1
"$build/fruitslice" --check-content --headless
