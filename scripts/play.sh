#!/usr/bin/env bash
# Installs the dependencies, builds and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the game needs a window. To run it without one, use:" >&2
  echo "  build/fruitslice --headless --seconds 10" >&2
  exit 1
fi
exec build/fruitslice "$@"
