#!/bin/sh
# The game loses its display in a battle (its X server ends): it takes the game down in order and ends
# with status 1, where it used to crash in the middle of the frame. $1: the game; $2: a scratch folder.
set -u
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 0; }
game="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir/data"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$dir/display" 2>/dev/null &
server=$!
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
DISPLAY=":$(cat "$dir/display")" HEXPOP_WRITABLE_DIR="$dir/data" "$game" --battle 1 >"$dir/log" 2>&1 &
pid=$!
i=0
while ! grep -q "battle: stage 1 .*opened" "$dir/log" && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
sleep 1
kill "$server"
wait "$pid"
status=$?
cat "$dir/log"
echo "exit status <$status>"
