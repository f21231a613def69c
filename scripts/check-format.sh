#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted by the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' | grep -v '^build/' || true)
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/hexpop-format.log; then
  grep -E '^[^ ].*(error|warning):' /tmp/hexpop-format.log | sed 's/:[0-9]*:[0-9]*:.*//' | sort -u | sed 's/^/not formatted: /'
  echo "run: clang-format -i <file>"
  exit 1
fi
