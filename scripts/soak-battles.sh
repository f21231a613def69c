#!/usr/bin/env bash
# The battle soak's long form: BATTLES battles (default 10000) of every stage type and the endless mode
# with random aims, split over 4 processes of battlesoak built with the sanitize preset (ASan and UBSan;
# any report stops its process). Logs go to build/soak/; the last lines give each process's figures.
#   scripts/soak-battles.sh [BATTLES] [PRESET]
set -uo pipefail
cd "$(dirname "$0")/.."
battles="${1:-10000}"
preset="${2:-sanitize}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" --target battlesoak -- -j4 >/dev/null || exit 2
out=build/soak
mkdir -p "$out"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
share=$(((battles + 3) / 4))
for seed in 1 2 3 4; do
  "build/$preset/tools/soak/battlesoak" --battles "$share" --seed "$seed" --report 250 >"$out/battles-$seed.log" 2>&1 &
done
status=0
for job in $(jobs -p); do
  wait "$job" || status=1
done
for seed in 1 2 3 4; do
  if grep -qE "runtime error|AddressSanitizer|LeakSanitizer" "$out/battles-$seed.log"; then
    echo "soak-battles: process $seed: sanitizer reports:"
    grep -E "runtime error|ERROR: .*Sanitizer" "$out/battles-$seed.log" | head -5
    status=1
  fi
  grep -E "^battlesoak: (done|memory)" "$out/battles-$seed.log" | sed "s/^/soak-battles: process $seed: /"
done
exit $status
