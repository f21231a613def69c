#!/usr/bin/env bash
# What the game costs in a window, against Frozen Bubble (Debian's frozen-bubble, another open-source
# bubble game, used only as a peer): each program runs under its own Xvfb, is left to settle, then its
# processor time (percent of one core) and peak resident memory are read over the measured window.
#
#   bench/window_cost.sh [--seconds N] [--settle N] [--hexpop PATH]
#
# Cases: "title" is the game left alone from its start: the loading scene, then (well within the settle
# time) the title, which keeps animating (wandering glows, the logo and start button); "still" is a screen a
# player waits on where nothing moves: a new player's first story picture, reached offline by tapping Start
# (a script that checks the picture is up, then waits out the measured time); "battle" is the game in a
# battle on the largest classic stage (74) with the aim swept left and right and a shot fired at each
# sweep's end (bench/battle-aim.txt); "peer" is Frozen Bubble on its animated menu.
set -euo pipefail

seconds=30
settle=5
hexpop=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --settle) settle="$2"; shift 2 ;;
        --hexpop) hexpop="$2"; shift 2 ;;
        *) echo "usage: $0 [--seconds N] [--settle N] [--hexpop PATH]" >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ -z "$hexpop" ]]; then
    hexpop="$(find "$root/build" -type f -name hexpop -perm -u+x 2>/dev/null | head -n 1 || true)"
fi
if [[ -z "$hexpop" || ! -x "$hexpop" ]]; then
    echo "no hexpop binary: build first (cmake --build --preset default) or pass --hexpop" >&2
    exit 1
fi
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }

install_peer() {
    [[ -x /usr/games/frozen-bubble ]] && return 0
    echo "installing frozen-bubble (the peer) ..." >&2
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends frozen-bubble >&2
}

work="$(mktemp -d /tmp/window-cost-XXXXXX)"
xvfb_pid=""
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

clock_ticks="$(getconf CLK_TCK)"

# Processor ticks (user + system) of the process, all its threads included.
ticks_of() {
    awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}

# Starts an Xvfb on a free display number; sets display and xvfb_pid.
display=""
start_display() {
    local n
    for n in $(seq 90 140); do
        [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        sleep 1
        if kill -0 "$xvfb_pid" 2>/dev/null; then
            display=":$n"
            return 0
        fi
        xvfb_pid=""
    done
    echo "no free display for Xvfb" >&2
    return 1
}

# Runs the command in a fresh Xvfb, waits `settle_for` seconds (the settle time unless the case sets it) and
# writes "cpu_percent peak_kib" over the measured time to the file named first.
measure() {
    local out="$1"
    shift
    start_display
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    sleep "${settle_for:-$settle}"
    if ! kill -0 "$app_pid" 2>/dev/null; then
        echo "the program stopped before it was measured: $*" >&2
        tail -n 20 "$work/app.log" >&2
        return 1
    fi
    local before after peak
    before="$(ticks_of "$app_pid")"
    sleep "$seconds"
    after="$(ticks_of "$app_pid")"
    peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status")"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    awk -v t=$((after - before)) -v hz="$clock_ticks" -v s="$seconds" -v p="$peak" \
        'BEGIN {printf "%.1f %d\n", 100 * t / hz / s, p}' >"$out"
}

# Each case writes "cpu_percent peak_kib" to the file it is given; each starts on a new save.
run_title() {
    HEXPOP_WRITABLE_DIR="$work/title.data" measure "$1" "$hexpop"
}

# Start is tapped once the title stands; the map opens under the story's first picture, which waits for a
# tap. The script checks the picture is up before the measured time and outlasts it.
story_picture_up=12
run_still() {
    cat >"$work/still.txt" <<EOF
wait 3
tap 00DL_KaiShibutton
wait $((story_picture_up - 4))
expect visible 01GSBJ_BeiJing01image
wait $((seconds + settle + 10))
EOF
    settle_for=$((story_picture_up + settle)) HEXPOP_WRITABLE_DIR="$work/still.data" \
        measure "$1" "$hexpop" --script "$work/still.txt"
}

# The battle in play: the script outlasts the settle and measured time, so the battle is still running
# when it is measured.
run_battle() {
    HEXPOP_WRITABLE_DIR="$work/battle.data" measure "$1" "$hexpop" --battle 74 --script "$root/bench/battle-aim.txt"
}

run_peer() {
    # Windowed, silent, on its menu.
    HOME="$work/peer-home" measure "$1" /usr/games/frozen-bubble --no-sound --no-fullscreen
}

mib() {
    awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", (b > 0 ? a / b : 0)}'
}

mkdir -p "$work/peer-home"
install_peer
run_title "$work/title"
read -r title_cpu title_mem <"$work/title"
run_still "$work/still"
read -r still_cpu still_mem <"$work/still"
battle_cpu=""
if run_battle "$work/battle"; then
    read -r battle_cpu battle_mem <"$work/battle"
fi
run_peer "$work/peer"
read -r peer_cpu peer_mem <"$work/peer"

printf '%-28s %10s %10s\n' "case" "cpu %core" "peak MiB"
printf '%-28s %10s %10s\n' "hexpop title (animated)" "$title_cpu" "$(mib "$title_mem")"
printf '%-28s %10s %10s\n' "hexpop still (story picture)" "$still_cpu" "$(mib "$still_mem")"
if [[ -n "$battle_cpu" ]]; then
    printf '%-28s %10s %10s\n' "hexpop battle" "$battle_cpu" "$(mib "$battle_mem")"
else
    printf '%-28s %10s %10s\n' "hexpop battle" "-" "not measured"
fi
printf '%-28s %10s %10s\n' "frozen-bubble menu (peer)" "$peer_cpu" "$(mib "$peer_mem")"
echo
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "title cpu / peer cpu     $(ratio "$title_cpu" "$peer_cpu")"
echo "still cpu / peer cpu     $(ratio "$still_cpu" "$peer_cpu") (target <= 0.2)"
if [[ -n "$battle_cpu" ]]; then
    echo "battle cpu / peer cpu    $(ratio "$battle_cpu" "$peer_cpu") (target <= 0.7)"
fi
echo "title peak / peer peak   $(ratio "$title_mem" "$peer_mem") (target <= 1.2)"
echo "still peak / peer peak   $(ratio "$still_mem" "$peer_mem") (target <= 1.2)"
