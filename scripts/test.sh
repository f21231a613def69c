#!/usr/bin/env bash
# Sets up, builds and runs every test: formatting, unit, integration and tool checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh
preset="${HEXPOP_PRESET:-default}"
jobs="$(nproc)"
ctest --preset "$preset" -j "$jobs" --timeout 300
