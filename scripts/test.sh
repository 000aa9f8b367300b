#!/usr/bin/env bash
# Runs every test of a build folder (default: build), then checks the content.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
"$build/fruitslice" --check-content --headless
