#!/usr/bin/env bash
# Configures and builds into a folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRUITSLICE_WERROR=ON
cmake --build "$build" -j "$(nproc)"
