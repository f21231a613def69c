#!/bin/sh
# Runs a command on an X server of its own (Xvfb picks a free display itself, so runs started at once never
# share one); without Xvfb, on whatever display there is.
command -v Xvfb >/dev/null || exec "$@"
dir="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$dir/display" 2>/dev/null &
server=$!
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
DISPLAY=":$(cat "$dir/display")" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
