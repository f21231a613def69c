#!/usr/bin/env bash
# Sets up, builds and runs every test: formatting, unit, integration and tool checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The format check (one process, about 10 s) runs beside the builds and the tests; the run fails at its end
# when the check does, with the check's own report.
format_log="$(mktemp)"
bash scripts/check-format.sh >"$format_log" 2>&1 &
format_pid=$!
bash scripts/build.sh
# Every target also compiles in the Release build type, warnings as errors (its optimiser finds warnings
# the default build does not); the tests run on the default build only. The Debug and sanitize builds are
# scripts/build-types.sh's.
HEXPOP_PRESET=release bash scripts/build.sh
preset="${HEXPOP_PRESET:-default}"
cpus="$(nproc)"
# Most of the run's test time is window and real-time script tests that sleep on the game's frame clock;
# one job each would leave the processors idle. So every test declares slots of a "cpus" resource, 4 a
# processor: a computing test takes 4 (4 for each worker process), a real-time one 1 and one place of the
# "realtime" resource, 2 a processor, so that at most that many windows and paced scripts run at once and
# each still finds processor time when it draws. -j only needs to stay above what the slots allow; a single
# processor still gets 8 slots, so that an entry of 2 worker processes fits.
# (tests/CMakeLists.txt, docs/decisions.md "Build types and the test run".)
build_dir="build/$preset"
ctest --test-dir "$build_dir" --show-only=json-v1 | python3 scripts/check-test-slots.py
spec="$PWD/$build_dir/test-slots.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": [{"id": "0", "slots": %d}], "realtime": [{"id": "0", "slots": %d}]}]}\n' \
  "$((cpus < 2 ? 8 : cpus * 4))" "$((cpus * 2))" >"$spec"
run=(ctest --preset "$preset" -j "$((cpus * 4))" --resource-spec-file "$spec" --timeout 300 --output-on-failure)
# Window tests need a display: without one, the whole run goes under a virtual X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
status=0
"${run[@]}" || status=$?
if ! wait "$format_pid"; then
  cat "$format_log"
  status=1
fi
rm -f "$format_log"
exit "$status"
