#!/usr/bin/env bash
# Runs fuzz targets for a long while under ASan and UBSan: each target for SECONDS (default 600), at most
# 4 at a time, on its seeds and the corpus it grew in the build tree. Logs and any finding go to
# build/fuzz-long/; the last lines sum up the executions and findings of each target.
#   scripts/fuzz-long.sh [SECONDS] [TARGET...]   (targets: package index http phone script save by default)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(package index http phone script save)
fi
build="build/${HEXPOP_PRESET:-default}/tests/fuzz"
out="build/fuzz-long"
mkdir -p "$out"
for t in "${targets[@]}"; do
  if [ ! -x "$build/libfuzzer/${t}_fuzzer" ]; then
    echo "fuzz-long: $build/libfuzzer/${t}_fuzzer is not built (clang++ with libFuzzer is needed)" >&2
    exit 2
  fi
done
run() {
  local t="$1"
  mkdir -p "$build/${t}_corpus" "$out/$t"
  "$build/libfuzzer/${t}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$t/" "$build/${t}_corpus" "tests/fuzz/corpus/$t" >"$out/$t.log" 2>&1
  echo $? >"$out/$t.rc"
}
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge 4 ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
status=0
for t in "${targets[@]}"; do
  units=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$t.log" | tail -1 | awk '{print $2}')
  time=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$out/$t.log" | tail -1 | awk '{print $5}')
  findings=$(find "$out/$t" -type f | wc -l)
  echo "fuzz-long: $t: ${units:-?} executions in ${time:-?} s, exit $(cat "$out/$t.rc"), findings: $findings"
  if [ "$(cat "$out/$t.rc")" != 0 ] || [ "$findings" != 0 ]; then
    status=1
  fi
done
exit $status
