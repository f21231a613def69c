#!/usr/bin/env bash
# Builds every target in the other build types, warnings as errors: Release (`release`, which
# scripts/test.sh builds too), Debug (`debug`) and Debug with ASan and UBSan (`sanitize`). Pass preset
# names to build only those, e.g. `scripts/build-types.sh debug`; extra ninja options go in HEXPOP_NINJA.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  presets=(release debug sanitize)
fi
for preset in "${presets[@]}"; do
  echo "== $preset"
  # shellcheck disable=SC2086
  HEXPOP_PRESET="$preset" bash scripts/build.sh ${HEXPOP_NINJA:-}
done
