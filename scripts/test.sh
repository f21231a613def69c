#!/usr/bin/env bash
# Sets up, builds and runs every test: formatting, unit, integration and tool checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh
# Every target also compiles in the Release build type, warnings as errors (its optimiser finds warnings
# the default build does not); the tests run on the default build only. The Debug and sanitize builds are
# scripts/build-types.sh's.
HEXPOP_PRESET=release bash scripts/build.sh
preset="${HEXPOP_PRESET:-default}"
jobs="$(nproc)"
# Window tests need a display: without one, the whole run goes under a virtual X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" --timeout 300
fi
exec ctest --preset "$preset" -j "$jobs" --timeout 300
