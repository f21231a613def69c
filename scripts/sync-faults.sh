#!/usr/bin/env bash
# The long form of the login sync's fault test: at least TRIALS trials (default 320, over 200 of them a
# kill -9), each cutting the login road against the development server at one step (a kill -9 at a frame,
# or a dropped link), then a clean login compared with the server's database. Prints the figures; fails
# when anything was lost, doubled or undone. The short form runs with the integration tests
# (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${HEXPOP_PRESET:-default}"
trials="${1:-320}"
binary="build/$preset/tests/integration/login/login_integration_tests"
if [ ! -x "$binary" ]; then
  bash scripts/build.sh
fi
HEXPOP_SYNC_FAULT_TRIALS="$trials" exec "$binary" --gtest_filter='SyncFaultTest.*'
