#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Measures the real program on a private X server with a window manager and prints one figure a
# line, "name: value unit":
#   startup_ms           exec to the first viewable Tintwise window, median of 5 starts
#   cpu_rest_mag10       CPU time of the tintwise process in % of one core, pointer at rest 10 s
#   cpu_move_mag10       the same while the pointer moves one pixel every 10 ms for 10 s
#   caption_delay_median a pointer move to the caption naming the new colour, over 50 moves
#   caption_delay_p95    30 to 70 ms apart
#   caption_delay_after_rest_max   the worst of 5 such moves, each after 2 s at rest
#   cpu_rest_mag2, cpu_move_mag2   as above at magnification 2
#   peak_rss             VmHWM of the tintwise process at the end
#   cpu_floor_100hz      a tiny C loop that wakes every 10 ms and queries the pointer once: what
#                        the design's tick costs on this machine before any toolkit work, to read
#                        the cpu_ figures against
#
# Usage: bench/live.sh [path/to/tintwise]   (default: build/app/tintwise of this repository)
# LIVE_SCALE=2 (or 3) measures the window at that scale (QT_SCALE_FACTOR) on a screen as many
# times larger each way.
# Builds nothing of the program; needs Xvfb, openbox, xdotool, xwininfo, xprop, cc and the xcb and
# xcb-xtest headers (libxcb1-dev, libxcb-xtest0-dev).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/.." && pwd)
BIN=$(readlink -f "${1:-$REPO/build/app/tintwise}")
[ -x "$BIN" ] || { echo "live.sh: no program at $BIN (build it first)" >&2; exit 2; }
for tool in Xvfb openbox xdotool xwininfo xprop cc; do
    command -v "$tool" >/dev/null || { echo "live.sh: $tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/tintwise-live.XXXXXX)
XVFB_PID=
WM_PID=
APP_PID=
cleanup() {
    local pid
    for pid in "$APP_PID" "$WM_PID" "$XVFB_PID"; do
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

# The program in a folder of its own, with the starter palettes it is installed with.
mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/tintwise"
if [ -f "$(dirname "$BIN")/palettes.xml" ]; then
    cp "$(dirname "$BIN")/palettes.xml" "$WORK/app/"
else
    cp "$REPO/data/palettes.xml" "$WORK/app/"
fi

# A private X server on a display number it picks itself; never the user's display.
SCALE=${LIVE_SCALE:-1}
SCREEN_W=$((1024 * SCALE))
SCREEN_H=$((768 * SCALE))
exec 3<>"$WORK/display"
Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 200); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
DISPLAY_NUMBER=$(head -n1 "$WORK/display")
export DISPLAY=":$DISPLAY_NUMBER"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS
export QT_SCALE_FACTOR=$SCALE
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

openbox >"$WORK/wm.log" 2>&1 &
WM_PID=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
"$PROBE" paint-root

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- start-up: five starts from exec to the first viewable window ---
starts=()
for _ in 1 2 3 4 5; do
    starts+=("$("$PROBE" startup "$WORK/app" "$WORK/app/tintwise")")
    sleep 0.3
done
note "start-ups (ms): ${starts[*]}"
printf '%s\n' "${starts[@]}" | median | awk '{printf "startup_ms: %.1f ms\n", $1}'

# --- the session that the other figures come from ---
(cd "$WORK/app" && exec ./tintwise) >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=
for _ in $(seq 200); do
    WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW" ] && break
    sleep 0.05
done
[ -n "$WINDOW" ] || fail "no Tintwise window appeared: $(cat "$WORK/app.log")"
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
sleep 0.5

read -r CX CY CW < <(xwininfo -id "$WINDOW" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} END {print x, y, w}')
# The pointer works over the patterned desktop to the right of the window.
SPAN=200
PX=$((CX + CW + 60))
PY=$((CY + 120))
if [ $((PX + SPAN)) -ge "$SCREEN_W" ] || [ $((PY + SPAN)) -ge "$SCREEN_H" ]; then
    fail "no room beside the window"
fi
# The magnifier's top-left cell lies 3, 290 into the client area (times the scale).
MAG_X=$((CX + 3 * SCALE))
MAG_Y=$((CY + (290 + 1) * SCALE))
MAG_W=$((270 * SCALE))

CLK_TCK=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$APP_PID/stat" | awk '{print $12 + $13}'; }
now_ns() { date +%s%N; }

# CPU of the tintwise process over `seconds` of wall time while "$@" runs (or the pointer rests).
measure_cpu() {
    local name=$1 seconds=$2
    shift 2
    local t0 c0 t1 c1
    t0=$(now_ns)
    c0=$(cpu_ticks)
    if [ $# -gt 0 ]; then "$@"; else sleep "$seconds"; fi
    c1=$(cpu_ticks)
    t1=$(now_ns)
    awk -v n="$name" -v c=$((c1 - c0)) -v hz="$CLK_TCK" -v ns=$((t1 - t0)) \
        'BEGIN {printf "%s: %.2f %%\n", n, 100 * (c / hz) / (ns / 1e9)}'
}

check_magnification() {
    local want=$(($1 * SCALE)) got
    xdotool mousemove $((PX + SPAN / 2)) $((PY + SPAN / 2))
    sleep 0.3
    got=$("$PROBE" cell-width "$MAG_X" "$MAG_Y" "$MAG_W")
    [ "$got" = "$want" ] || fail "the magnifier shows cells $got pixels wide, expected $want"
}

# The rest is measured from half a second after the pointer's last move.
run_phase() {
    local mag=$1
    check_magnification "$mag"
    xdotool mousemove "$PX" "$PY"
    sleep 0.5
    measure_cpu "cpu_rest_mag$mag" 10
    measure_cpu "cpu_move_mag$mag" 10 "$PROBE" move 10 "$PX" "$PY" "$SPAN"
}

run_phase 10

read -r MEDIAN P95 _ TIMEOUTS < <("$PROBE" latency "$WINDOW" 50 "$PX" "$PY" "$SPAN" 30 70)
[ "$TIMEOUTS" = 0 ] || note "$TIMEOUTS of 50 moves never reached the caption"
echo "caption_delay_median: $MEDIAN ms"
echo "caption_delay_p95: $P95 ms"
read -r _ _ MAX TIMEOUTS < <("$PROBE" latency "$WINDOW" 5 "$PX" "$PY" "$SPAN" 2000 2000)
[ "$TIMEOUTS" = 0 ] || note "$TIMEOUTS of 5 moves after a rest never reached the caption"
echo "caption_delay_after_rest_max: $MAX ms"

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
echo "cpu_floor_100hz: $("$PROBE" floor 10) %"
