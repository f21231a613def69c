#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh hexpop >/dev/null
exec "build/${HEXPOP_PRESET:-default}/src/hexpop" "$@"
