#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Measures what the whole machine pays for the real program: its own CPU, the X server's and the
# window manager's, each alone and summed, with Gpick measured the same way in the same run when
# it is installed. One line a figure, "name: value unit"; a CPU line gives the three parts and
# their sum in % of one core:
#   startup_ms           exec to the first viewable Tintwise window, median of 5 starts, with a
#                        session bus of its own in the environment
#   bare_startup_ms      the same for a bare Qt Widgets window (bench/bare_window.cpp), the starts
#                        of the two taken in turn
#   startup_nobus_ms, bare_startup_nobus_ms   the same with no session bus in the environment
#   bare_peak_rss        VmHWM of the bare window a second after its start
#   cpu_rest_mag10       the pointer at rest for 10 s over the busy picture
#   cpu_move_mag10       the pointer moving one pixel every 10 ms for 10 s over it: the colour
#                        under the pointer changes at every step
#   caption_delay_median a pointer move to the caption naming the new colour, over 50 moves
#   caption_delay_p95    30 to 70 ms apart
#   caption_delay_after_rest_max   the worst of 5 such moves, each after 2 s at rest
#   caption_writes_move_mag10      how often a second the caption was written while the pointer
#                                  moved (cpu_move_mag10)
#   follow_delay_median, _max      a change of the screen under the resting pointer (a small
#                                  window of a new colour under it) to the caption naming the
#                                  colour, over 10 changes, after 0.3 s and 1.5 s of rest in turn
#                                  (and up to 0.1 s more)
#   cpu_rest_mag2, cpu_move_mag2   as above at magnification 2
#   peak_rss             VmHWM of the tintwise process at the end
#   gpick_cpu_rest, gpick_cpu_move Gpick picking (its floating picker follows the pointer) over
#                                  the same picture, with the same moves
#   move_sum_vs_gpick_mag10, _mag2 Tintwise's summed moving figure over Gpick's
#   cpu_floor_100hz      a tiny C loop that wakes every 10 ms and queries the pointer once, and
#                        what the X server spends answering it
#   cpu_floor_move       the same loop while the pointer moves as in cpu_move_mag10: what the X
#                        server spends on the moving pointer, and the bare loop, before any
#                        program work (LIVE_FLOOR=0 leaves the two floors out)
#
# Usage: bench/live.sh [path/to/tintwise]   (default: build/app/tintwise of this repository)
# LIVE_SCALE=2 (or 3) measures the window at that scale (QT_SCALE_FACTOR) on a screen as many
# times larger each way.
# LIVE_DISPLAY=:N measures on that display instead of a private Xvfb: the server is found by its
# lock file (or LIVE_SERVER_PID), the window manager by _NET_WM_PID (or LIVE_WM_PID; openbox is
# started when none runs). LIVE_QUICK=1 leaves out start-up, the caption and Gpick.
# Builds nothing of the program; needs Xvfb, openbox, xdotool, xwininfo, xprop, cc, c++ and
# pkg-config, dbus-daemon, the xcb and xcb-xtest headers (libxcb1-dev, libxcb-xtest0-dev) and
# Qt's (qt6-base-dev) for the bare window; Gpick is optional.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/.." && pwd)
BIN=$(readlink -f "${1:-$REPO/build/app/tintwise}")
[ -x "$BIN" ] || { echo "live.sh: no program at $BIN (build it first)" >&2; exit 2; }
for tool in Xvfb openbox xdotool xwininfo xprop cc c++ pkg-config dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "live.sh: $tool is missing" >&2; exit 2; }
done
QUICK=${LIVE_QUICK:-0}

WORK=$(mktemp -d /tmp/tintwise-live.XXXXXX)
XVFB_PID=
WM_PID=
STARTED_WM=
APP_PID=
PATTERN_PID=
BUS_PID=
cleanup() {
    local pid
    for pid in "$APP_PID" "$PATTERN_PID" "$BUS_PID" "$STARTED_WM" "$XVFB_PID"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
note() { echo "live.sh: $*" >&2; }
fail() { note "$*"; exit 1; }

cc -O2 -Wall -Wextra -o "$WORK/live_probe" "$HERE/live_probe.c" -lxcb -lxcb-xtest || fail "cannot build the probe"
PROBE="$WORK/live_probe"
if [ "$QUICK" != 1 ]; then
    # shellcheck disable=SC2046
    c++ -O2 -fPIC $(pkg-config --cflags Qt6Widgets) -o "$WORK/bare_window" "$HERE/bare_window.cpp" \
        $(pkg-config --libs Qt6Widgets) || fail "cannot build the bare window"
fi

# The program in a folder of its own, with the starter palettes it is installed with.
mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/tintwise"
if [ -f "$(dirname "$BIN")/palettes.xml" ]; then
    cp "$(dirname "$BIN")/palettes.xml" "$WORK/app/"
else
    cp "$REPO/data/palettes.xml" "$WORK/app/"
fi

SCALE=${LIVE_SCALE:-1}
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS
export QT_SCALE_FACTOR=$SCALE
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -n "${LIVE_DISPLAY:-}" ]; then
    export DISPLAY=$LIVE_DISPLAY
    number=${DISPLAY#*:}
    number=${number%%.*}
    XVFB_PID=${LIVE_SERVER_PID:-$(tr -dc 0-9 <"/tmp/.X$number-lock" 2>/dev/null || true)}
    SERVER_PID=$XVFB_PID
    XVFB_PID= # not ours to end
else
    # A private X server on a display number it picks itself; never the user's display.
    exec 3<>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "$((1440 * SCALE))x$((900 * SCALE))x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    SERVER_PID=$XVFB_PID
    for _ in $(seq 200); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/display")"
fi
read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

wm_check() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
if [ -z "$(wm_check)" ]; then
    openbox >"$WORK/wm.log" 2>&1 &
    STARTED_WM=$!
    WM_PID=$STARTED_WM
    for _ in $(seq 200); do
        [ -n "$(wm_check)" ] && break
        sleep 0.05
    done
else
    WM_PID=${LIVE_WM_PID:-$(xprop -id "$(wm_check)" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')}
fi
[ -n "$SERVER_PID" ] && [ -r "/proc/$SERVER_PID/stat" ] || note "the X server's process is not known: its share counts as 0"
[ -n "$WM_PID" ] && [ -r "/proc/$WM_PID/stat" ] || note "the window manager's process is not known: its share counts as 0"

# The busy picture: a window of its own on the right, in which neighbouring pixels always differ,
# so that every step of the pointer lands on a new colour.
SPAN=200
PAT_W=$((SPAN + 160))
PAT_H=$((SPAN + 160))
PAT_X=$((SCREEN_W - PAT_W - 20))
PAT_Y=$(((SCREEN_H - PAT_H) / 2))
PX=$((PAT_X + 80))
PY=$((PAT_Y + 80))
"$PROBE" pattern "$PAT_X" "$PAT_Y" "$PAT_W" "$PAT_H" >"$WORK/pattern.out" &
PATTERN_PID=$!
for _ in $(seq 200); do
    grep -q ready "$WORK/pattern.out" 2>/dev/null && break
    sleep 0.05
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- start-up: five starts from exec to the first viewable window, the program's and a bare Qt
# window's in turn, with a session bus of its own and with none ---
if [ "$QUICK" != 1 ]; then
    dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >"$WORK/bus.log" 2>&1 &
    BUS_PID=$!
    for _ in $(seq 200); do
        [ -S "$WORK/bus" ] && break
        sleep 0.05
    done
    [ -S "$WORK/bus" ] || fail "the session bus did not start: $(cat "$WORK/bus.log")"
    for bus in with none; do
        starts=()
        bare=()
        for _ in 1 2 3 4 5; do
            if [ "$bus" = with ]; then
                export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
            else
                unset DBUS_SESSION_BUS_ADDRESS
            fi
            starts+=("$("$PROBE" startup "$WORK/app" "$WORK/app/tintwise")")
            sleep 0.3
            bare+=("$("$PROBE" startup "$WORK" "$WORK/bare_window")")
            sleep 0.3
        done
        suffix=$([ "$bus" = with ] || echo _nobus)
        note "start-ups$suffix (ms): ${starts[*]}; the bare window's: ${bare[*]}"
        printf '%s\n' "${starts[@]}" | median | awk -v n="startup$suffix" '{printf "%s_ms: %.1f ms\n", n, $1}'
        printf '%s\n' "${bare[@]}" | median | awk -v n="bare_startup$suffix" '{printf "%s_ms: %.1f ms\n", n, $1}'
    done
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
    "$WORK/bare_window" >/dev/null 2>&1 &
    bare_pid=$!
    sleep 1
    awk '/^VmHWM:/ {printf "bare_peak_rss: %.1f MB\n", $2 / 1024}' "/proc/$bare_pid/status"
    kill "$bare_pid"
    wait "$bare_pid" 2>/dev/null || true
fi

CLK_TCK=$(getconf CLK_TCK)
ticks_of() {
    if [ -n "$1" ] && [ -r "/proc/$1/stat" ]; then
        sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
    else
        echo 0
    fi
}
now_ns() { date +%s%N; }

# CPU of the program, the X server and the window manager over the wall time while "$@" runs
# (or `seconds` of rest); prints the line and keeps the sum in LAST_SUM.
LAST_SUM=0
measure_cpu() {
    local name=$1 program=$2 seconds=$3
    shift 3
    local t0 a0 s0 w0 t1 a1 s1 w1 line
    t0=$(now_ns)
    a0=$(ticks_of "$program")
    s0=$(ticks_of "$SERVER_PID")
    w0=$(ticks_of "$WM_PID")
    if [ $# -gt 0 ]; then "$@" >"$WORK/measured.out"; else sleep "$seconds"; fi
    a1=$(ticks_of "$program")
    s1=$(ticks_of "$SERVER_PID")
    w1=$(ticks_of "$WM_PID")
    t1=$(now_ns)
    line=$(awk -v n="$name" -v a=$((a1 - a0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v hz="$CLK_TCK" \
        -v ns=$((t1 - t0)) 'BEGIN {
            f = 100 / hz / (ns / 1e9)
            printf "%s: program %.2f %%  xserver %.2f %%  wm %.2f %%  sum %.2f %%\n", n, a * f, s * f, w * f, (a + s + w) * f
        }')
    echo "$line"
    LAST_SUM=$(echo "$line" | awk '{print $(NF - 1)}')
}

# Waits for the first visible window whose name matches $1 and prints it.
wait_window() {
    local window=
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.05
    done
    echo "$window"
}

# --- the session that the other figures come from ---
(cd "$WORK/app" && exec ./tintwise) >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(wait_window '^Tintwise')
[ -n "$WINDOW" ] || fail "no Tintwise window appeared: $(cat "$WORK/app.log")"
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
sleep 0.5

read -r CX CY CW < <(xwininfo -id "$WINDOW" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} END {print x, y, w}')
[ $((CX + CW)) -lt "$PAT_X" ] || fail "the window lies over the picture"
# The magnifier's top-left cell lies 3, 290 into the client area (times the scale).
MAG_X=$((CX + 3 * SCALE))
MAG_Y=$((CY + (290 + 1) * SCALE))
MAG_W=$((270 * SCALE))

check_magnification() {
    local want=$(($1 * SCALE)) got
    xdotool mousemove $((PX + SPAN / 2)) $((PY + SPAN / 2))
    sleep 0.3
    got=$("$PROBE" cell-width "$MAG_X" "$MAG_Y" "$MAG_W")
    [ "$got" = "$want" ] || fail "the magnifier shows cells $got pixels wide, expected $want"
}

# The rest is measured from half a second after the pointer's last move.
declare -A MOVE_SUM
run_phase() {
    local mag=$1
    check_magnification "$mag"
    xdotool mousemove "$PX" "$PY"
    sleep 0.5
    measure_cpu "cpu_rest_mag$mag" "$APP_PID" 10
    measure_cpu "cpu_move_mag$mag" "$APP_PID" 10 "$PROBE" move 10 "$PX" "$PY" "$SPAN" "$WINDOW"
    MOVE_SUM[$mag]=$LAST_SUM
    [ "$mag" != 10 ] || echo "caption_writes_move_mag$mag: $(cat "$WORK/measured.out") /s"
}

run_phase 10

if [ "$QUICK" != 1 ]; then
    read -r MEDIAN P95 _ TIMEOUTS < <("$PROBE" latency "$WINDOW" 50 "$PX" "$PY" "$SPAN" 30 70)
    [ "$TIMEOUTS" = 0 ] || note "$TIMEOUTS of 50 moves never reached the caption"
    echo "caption_delay_median: $MEDIAN ms"
    echo "caption_delay_p95: $P95 ms"
    read -r _ _ MAX TIMEOUTS < <("$PROBE" latency "$WINDOW" 5 "$PX" "$PY" "$SPAN" 2000 2000)
    [ "$TIMEOUTS" = 0 ] || note "$TIMEOUTS of 5 moves after a rest never reached the caption"
    echo "caption_delay_after_rest_max: $MAX ms"
    xdotool mousemove $((PX + SPAN / 2)) $((PY + SPAN / 2))
    read -r MEDIAN _ MAX TIMEOUTS < <("$PROBE" follow "$WINDOW" 10 $((PX + SPAN / 2)) $((PY + SPAN / 2)) 300 1500)
    [ "$TIMEOUTS" = 0 ] || note "$TIMEOUTS of 10 changes under the resting pointer did not reach the caption within 1 s"
    echo "follow_delay_median: $MEDIAN ms"
    echo "follow_delay_max: $MAX ms"
fi

# Magnification 2: the list sits at client offset (214, 266), 38 x 20; a click opens it, Home
# picks its first entry, "2", and Return takes it.
xdotool mousemove $((CX + (214 + 19) * SCALE)) $((CY + (266 + 10) * SCALE)) click 1
sleep 0.3
xdotool key Home
sleep 0.1
xdotool key Return
sleep 0.3
run_phase 2

awk '/^VmHWM:/ {printf "peak_rss: %.1f MB\n", $2 / 1024}' "/proc/$APP_PID/status"

kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# --- Gpick's picker follows the pointer too: the same rest and moves ---
if [ "$QUICK" != 1 ] && command -v gpick >/dev/null; then
    mkdir -p "$WORK/gpick-home"
    (cd "$WORK" && HOME="$WORK/gpick-home" XDG_CONFIG_HOME="$WORK/gpick-home/.config" \
        XDG_DATA_HOME="$WORK/gpick-home/.local/share" exec gpick) >"$WORK/gpick.log" 2>&1 &
    APP_PID=$!
    GWINDOW=$(wait_window ' - Gpick$')
    if [ -z "$GWINDOW" ]; then
        note "no Gpick window appeared: $(head -c 500 "$WORK/gpick.log")"
    else
        xdotool windowmove --sync "$GWINDOW" 0 0 2>/dev/null || true
        xdotool windowactivate --sync "$GWINDOW" 2>/dev/null || true
        read -r GX GW < <(xwininfo -id "$GWINDOW" |
            awk '/Absolute upper-left X/ {x = $4} /Width:/ {w = $2} END {print x, w}')
        [ $((GX + GW)) -lt "$PAT_X" ] || note "Gpick's window lies over the picture"
        # "Pick color" (75, 84 into the window) starts the picker that follows the pointer
        xdotool mousemove --window "$GWINDOW" 75 84 click 1
        sleep 0.5
        xdotool mousemove "$PX" "$PY"
        sleep 1
        measure_cpu gpick_cpu_rest "$APP_PID" 10
        measure_cpu gpick_cpu_move "$APP_PID" 10 "$PROBE" move 10 "$PX" "$PY" "$SPAN"
        GPICK_SUM=$LAST_SUM
        for mag in 10 2; do
            awk -v t="${MOVE_SUM[$mag]}" -v g="$GPICK_SUM" -v m="$mag" \
                'BEGIN {if (g > 0) printf "move_sum_vs_gpick_mag%s: %.2f\n", m, t / g}'
        done
    fi
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
fi

# The bare loop's own figure comes from the probe, which ends before its process could be read;
# the second time the pointer moves meanwhile, as in the moving figures.
floor() {
    local name=$1 moving=$2 s0 t0 s1 t1 floor_cpu mover=
    s0=$(ticks_of "$SERVER_PID")
    t0=$(now_ns)
    if [ "$moving" = 1 ]; then
        "$PROBE" move 10 "$PX" "$PY" "$SPAN" &
        mover=$!
    fi
    floor_cpu=$("$PROBE" floor 10)
    [ -z "$mover" ] || wait "$mover"
    t1=$(now_ns)
    s1=$(ticks_of "$SERVER_PID")
    awk -v n="$name" -v p="$floor_cpu" -v s=$((s1 - s0)) -v hz="$CLK_TCK" -v ns=$((t1 - t0)) 'BEGIN {
        x = s * 100 / hz / (ns / 1e9)
        printf "%s: program %.2f %%  xserver %.2f %%  sum %.2f %%\n", n, p, x, p + x
    }'
}
if [ "${LIVE_FLOOR:-1}" != 0 ]; then
    floor cpu_floor_100hz 0
    floor cpu_floor_move 1
fi
