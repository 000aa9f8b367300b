#!/usr/bin/env bash
# Installs the dependencies, builds into a folder (default: build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
./scripts/install-deps.sh
./scripts/build.sh "$build"
./scripts/test.sh "$build"
