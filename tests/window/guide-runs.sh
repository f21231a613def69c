#!/bin/sh
# Runs the level-guide scripts on a fresh save and checks what the log shows beyond one regular expression.
#   guide-runs.sh ten-shots HEXPOP SCRIPTS DATA: stage 20 played once; the first shot's log shows the ten free
#     shots added to the moves the stage began with (less the shot itself).
#   guide-runs.sh replay HEXPOP SCRIPTS DATA: stage 9 played twice on one save; the second play shows no guide.
mode=$1
hexpop=$2
scripts=$3
data=$4
rm -rf "$data"
mkdir -p "$data"
export HEXPOP_WRITABLE_DIR="$data"
case "$mode" in
ten-shots)
    out=$("$hexpop" --battle 20 --script "$scripts/guide-ten-shots.txt" 2>&1)
    echo "$out"
    before=$(echo "$out" | sed -n 's/.*guide: stage 20 ten shots join \([0-9]*\) moves.*/\1/p')
    after=$(echo "$out" | sed -n 's/.*battle: shot 1 landed .* moves \([0-9]*\) goal.*/\1/p')
    if [ -n "$before" ] && [ "$after" = "$((before + 9))" ]; then
        echo "ten shots added: $before moves, $after after the first shot"
    else
        echo "ten shots missing: '$before' moves, '$after' after the first shot"
    fi
    ;;
replay)
    "$hexpop" --battle 9 --script "$scripts/guide-lava.txt" >"$data/first.log" 2>&1
    grep "guide:" "$data/first.log"
    echo "second play:"
    "$hexpop" --battle 9 --script "$scripts/guide-replay.txt" 2>&1
    ;;
esac
