#!/usr/bin/env bash
# Configures and builds the default preset (installing what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${HEXPOP_PRESET:-default}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -- -k 0 "${@}"
