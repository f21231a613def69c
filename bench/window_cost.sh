#!/usr/bin/env bash
# What the game costs in a window, against Frozen Bubble (Debian's frozen-bubble, another open-source
# bubble game, used only as a peer): each program runs under its own Xvfb, is left to settle, then its
# processor time (percent of one core) and peak resident memory are read over the measured window.
#
#   bench/window_cost.sh [--seconds N] [--settle N] [--rounds N] [--hexpop PATH] [--cases LIST]
#
# Cases, each measured once a round, in rounds: "title" is the game left alone from its start: the loading
# scene, then (well within the settle time) the title, which keeps animating (wandering glows, the logo and
# start button); "still" is a screen a player waits on where nothing moves: a new player's first story
# picture, reached offline by tapping Start (a script that checks the picture is up, then waits out the
# measured time); "map" is a new player's chapter map (`--map` on a new save, the story's three pictures
# tapped away), where the player's figure, the marker's shine and sparks and the chapter's decorations keep
# moving; "battle 1" and "battle 74" are the game in a battle on the first stage (small) and on the
# largest classic stage with the aim swept left and right and a shot fired at each sweep's end (the first
# stage's eight shots, after its teaching panel's Start, are spread over slower sweeps, so it is still in
# play when measured); "peer menu" is
# Frozen Bubble on its animated menu, "peer game" Frozen Bubble in play in a solo game on its first level
# (started with --solo --level 1), its aim swept left and right by keys (xdotool) and a shot fired at each
# sweep's end, as in battle 74.
# The title, still and map screens are set against the peer's menu, the battles against the peer's game; each
# ratio is taken within a round and printed with its min and median over the rounds. --cases measures only
# the cases named (comma-separated: title,still,map,battle1,battle74,peer_menu,peer_game); the others show "-".
set -euo pipefail

seconds=20
settle=5
rounds=3
hexpop=""
only=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --settle) settle="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --hexpop) hexpop="$2"; shift 2 ;;
        --cases) only=",$2,"; shift 2 ;;
        *) echo "usage: $0 [--seconds N] [--settle N] [--rounds N] [--hexpop PATH] [--cases LIST]" >&2; exit 2 ;;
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

# The peer, and xdotool to play it.
install_peer() {
    local missing=()
    [[ -x /usr/games/frozen-bubble ]] || missing+=(frozen-bubble)
    command -v xdotool >/dev/null || missing+=(xdotool)
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "installing ${missing[*]} (the peer) ..." >&2
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

work="$(mktemp -d /tmp/window-cost-XXXXXX)"
xvfb_pid=""
app_pid=""
driver_pid=""
cleanup() {
    [[ -n "$driver_pid" ]] && kill "$driver_pid" 2>/dev/null || true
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

# Stops the measured program: asked first, then killed after 3 s (Frozen Bubble in a game does not quit on
# SIGTERM).
stop_app() {
    local i
    kill "$app_pid" 2>/dev/null || true
    for i in 1 2 3 4 5 6; do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.5
    done
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

# Stops the program's driver, if it has one.
stop_driver() {
    [[ -n "$driver_pid" ]] || return 0
    # Its running sleep or xdotool goes with it.
    local children
    children="$(pgrep -P "$driver_pid" || true)"
    kill "$driver_pid" 2>/dev/null || true
    [[ -n "$children" ]] && kill $children 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
    driver_pid=""
}

# Runs the command in a fresh Xvfb, waits `settle_for` seconds (the settle time unless the case sets it) and
# writes "cpu_percent peak_kib" over the measured time to the file named first. `driver`, when the case sets
# it, is a function run beside the program on its display (its input); its own time is not counted.
measure() {
    local out="$1"
    shift
    start_display
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    if [[ -n "${driver:-}" ]]; then
        DISPLAY="$display" "$driver" >>"$work/driver.log" 2>&1 &
        driver_pid=$!
    fi
    sleep "${settle_for:-$settle}"
    if ! kill -0 "$app_pid" 2>/dev/null; then
        stop_driver
        echo "the program stopped before it was measured: $*" >&2
        tail -n 20 "$work/app.log" >&2
        app_pid=""
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        return 1
    fi
    local before after peak
    before="$(ticks_of "$app_pid")"
    sleep "$seconds"
    after="$(ticks_of "$app_pid")"
    peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status" 2>/dev/null || true)"
    stop_driver
    stop_app
    app_pid=""
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    if [[ -z "$peak" ]]; then
        echo "the program stopped while it was measured: $*" >&2
        tail -n 20 "$work/app.log" >&2
        return 1
    fi
    awk -v t=$((after - before)) -v hz="$clock_ticks" -v s="$seconds" -v p="$peak" \
        'BEGIN {printf "%.1f %d\n", 100 * t / hz / s, p}' >"$out"
}

# Each case writes "cpu_percent peak_kib" to the file it is given; each starts on a new save (its folder
# is emptied first: a save kept from the last round has seen the story and the first stage's teaching).
fresh() {
    rm -rf "$work/$1"
    echo "$work/$1"
}
run_title() {
    HEXPOP_WRITABLE_DIR="$(fresh title.data)" measure "$1" "$hexpop"
}

# Start is tapped once the title stands; the map opens under the story's first picture, which waits for a
# tap. The script checks the picture is up before the measured time and outlasts it (on a loaded machine
# the picture has come up 13 to 19 s after the start).
story_picture_up=18
run_still() {
    cat >"$work/still.txt" <<EOF
wait 3
tap 00DL_KaiShibutton
wait $((story_picture_up - 4))
expect visible 01GSBJ_BeiJing01image
wait $((seconds + settle + 10))
EOF
    settle_for=$((story_picture_up + settle)) HEXPOP_WRITABLE_DIR="$(fresh still.data)" \
        measure "$1" "$hexpop" --script "$work/still.txt"
}

# A new player's chapter map: the story's three pictures are tapped away, then the map is left to itself
# (the figure, the marker and the decorations move) past the measured time.
map_up=4
run_map() {
    cat >"$work/map.txt" <<EOF
expect scene stagemap
wait 1
tap 01GSBJ_Genroot
wait 0.3
tap 01GSBJ_Genroot
wait 0.3
tap 01GSBJ_Genroot
wait 1
expect scene stagemap
wait $((seconds + settle + 10))
EOF
    settle_for=$((map_up + settle)) HEXPOP_WRITABLE_DIR="$(fresh map.data)" \
        measure "$1" "$hexpop" --map --script "$work/map.txt"
}

# The battle in play: the script outlasts the settle and measured time, so the battle is still running
# when it is measured.
run_battle74() {
    HEXPOP_WRITABLE_DIR="$(fresh battle74.data)" measure "$1" "$hexpop" --battle 74 --script "$root/bench/battle-aim.txt"
}

# The first stage has eight shots: sweeps long enough that they last past the measured time. A new save
# meets the stage's teaching panel first; its Start begins play.
run_battle1() {
    local sweep=$(((settle + seconds + 8) / 8 + 1)) i
    {
        echo "expect scene battle"
        echo "wait 3.3"
        echo "tap 02YD_KaiShibutton"
        echo "wait 0.5"
        for i in 1 2 3 4 5 6 7 8; do
            if ((i % 2)); then
                echo "drag 400 1000 1040 1000 $sweep"
            else
                echo "drag 1040 1000 400 1000 $sweep"
            fi
        done
        echo "wait $((seconds + settle + 10))"
    } >"$work/battle1.txt"
    HEXPOP_WRITABLE_DIR="$(fresh battle1.data)" measure "$1" "$hexpop" --battle 1 --script "$work/battle1.txt"
}

run_peer_menu() {
    # Windowed, silent, on its menu.
    HOME="$work/peer-home" measure "$1" /usr/games/frozen-bubble --no-sound --no-fullscreen
}

# Plays the peer's game as battle 74 is played: once its window shows (it has no window manager to give it
# the keyboard, so it is given it), the aim is swept left and right by held arrow keys, 1.9 s each way,
# and Up is held a tenth of a second at each sweep's end to fire (a press and release at once can fall
# between two of its frames and be missed).
play_peer() {
    local window key
    window="$(xdotool search --sync --onlyvisible --name 'Frozen-Bubble' | head -n 1)"
    xdotool windowfocus --sync "$window"
    fire() {
        xdotool keydown Up
        sleep 0.1
        xdotool keyup Up
    }
    xdotool keydown Left
    sleep 0.9
    xdotool keyup Left
    fire
    while true; do
        for key in Right Left; do
            xdotool keydown "$key"
            sleep 1.9
            xdotool keyup "$key"
            fire
        done
    done
}

run_peer_game() {
    # Windowed, silent, straight into a solo game on the first level, played.
    driver=play_peer HOME="$work/peer-home" measure "$1" /usr/games/frozen-bubble --no-sound --no-fullscreen \
        --solo --level 1
}

mib() {
    awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'
}

# Prints "min median" of the numbers given.
min_median() {
    printf '%s\n' "$@" | sort -g | awk 'NF {v[++n] = $1} END {
        if (n == 0) { print "- -"; exit }
        m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%.3f %.3f\n", v[1], m }'
}

mkdir -p "$work/peer-home"
install_peer
cases=(title still map battle1 battle74 peer_menu peer_game)
declare -A label=(
    [title]="hexpop title (animated)" [still]="hexpop still (story picture)" [map]="hexpop map (new player)"
    [battle1]="hexpop battle, stage 1"
    [battle74]="hexpop battle, stage 74" [peer_menu]="frozen-bubble menu (peer)"
    [peer_game]="frozen-bubble in play (peer)")
# "cpu mem" per case and round, in the file $work/result.<case>.<round>; "-" when not measured.
for round in $(seq 1 "$rounds"); do
    for c in "${cases[@]}"; do
        if [[ -n "$only" && "$only" != *",$c,"* ]] || ! "run_$c" "$work/result.$c.$round"; then
            echo "- -" >"$work/result.$c.$round"
        fi
    done
    echo "round $round of $rounds measured (load average $(cut -d ' ' -f 1 /proc/loadavg))" >&2
done

printf '%-28s %-6s %10s %10s\n' "case" "round" "cpu %core" "peak MiB"
for c in "${cases[@]}"; do
    for round in $(seq 1 "$rounds"); do
        read -r cpu mem <"$work/result.$c.$round"
        [[ "$mem" != "-" ]] && mem="$(mib "$mem")"
        printf '%-28s %-6s %10s %10s\n' "${label[$c]}" "$round" "$cpu" "$mem"
    done
done
echo
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"

# One ratio a round of case a's figure (field 1: cpu, 2: peak) to case b's, then its min and median.
ratio_line() {
    local name="$1" a="$2" b="$3" field="$4" target="$5" round values=() x y
    for round in $(seq 1 "$rounds"); do
        x="$(cut -d ' ' -f "$field" "$work/result.$a.$round")"
        y="$(cut -d ' ' -f "$field" "$work/result.$b.$round")"
        [[ "$x" == "-" || "$y" == "-" ]] && continue
        values+=("$(awk -v a="$x" -v b="$y" 'BEGIN {printf "%.3f", (b > 0 ? a / b : 0)}')")
    done
    read -r lo mid <<<"$(min_median "${values[@]}")"
    printf '%-32s %-24s min %-6s median %-6s (target <= %s)\n' "$name" "${values[*]:--}" "$lo" "$mid" "$target"
}
printf '%-32s %-24s\n' "ratio" "per round"
ratio_line "title cpu / peer menu cpu" title peer_menu 1 0.3
ratio_line "still cpu / peer menu cpu" still peer_menu 1 0.2
ratio_line "map cpu / peer menu cpu" map peer_menu 1 0.2
ratio_line "battle 1 cpu / peer game cpu" battle1 peer_game 1 0.5
ratio_line "battle 74 cpu / peer game cpu" battle74 peer_game 1 0.5
ratio_line "title peak / peer menu peak" title peer_menu 2 1.2
ratio_line "still peak / peer menu peak" still peer_menu 2 1.2
ratio_line "map peak / peer menu peak" map peer_menu 2 1.2
ratio_line "battle 74 peak / peer game peak" battle74 peer_game 2 1.2
