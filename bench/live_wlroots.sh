#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Measures Tintwise's picking mode on a headless sway (wlroots, software rendering, Tintwise's
# window on XWayland), at 1920 x 1080 and at 3840 x 2160, and prints one figure a line,
# "<size>_<name>: value unit":
#   overlay_start_median, overlay_start_max
#                          from asking for the overlay to the copies shown in it (7 rounds of
#                          bench_overlay_start, no window)
#   overlay_copies_memory  the shared memory of the copies, mapped in the picking process
#   overlay_compositor_rss the compositor's resident memory a session adds
#   cpu_rest_*             10 s with the pointer at rest, Tintwise outside the mode
#   cpu_move_*             10 s of the pointer moving one pixel every 10 ms, Tintwise outside
#                          the mode (nothing is read: the compositor's own cost of the motion)
#   cpu_pick_move_*        the same while picking: the magnifier and the readouts follow
#   cpu_pick_rest_*        10 s at rest while picking
# CPU figures are % of one core over the 10 s, for Tintwise and for the compositor (sway and its
# XWayland); moves_per_s says how many moves the pointer made.
#
# Usage: bench/live_wlroots.sh [tintwise [wlrinput [bench_overlay_start]]]  (default: build/)
# Needs the test command's packages (sway, xwayland, grim, xdotool); about 100 s.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/.." && pwd)
. "$REPO/tests/wlroots/sway.sh"
if [ "$(id -u)" -eq 0 ]; then
    BIN=$(readlink -f "${1:-$REPO/build/app/tintwise}")
    INPUT_BIN=$(readlink -f "${2:-$REPO/build/tests/wlroots/wlrinput}")
    START_BIN=$(readlink -f "${3:-$REPO/build/bench/bench_overlay_start}")
    [ -x "$BIN" ] && [ -x "$INPUT_BIN" ] && [ -x "$START_BIN" ] \
        || { echo "live_wlroots.sh: build tintwise, wlrinput and bench_overlay_start first" >&2; exit 2; }
    sway_as_user "$0" "$BIN" "$INPUT_BIN" "$START_BIN"
fi
TINTWISE=$1
WLRINPUT=$2
OVERLAY_START=$3
trap sway_cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Runs "$@" for 10 s and prints Tintwise's and the compositor's CPU over that time.
measure() {
    local name=$1 t0 a0 c0 t1 a1 c1
    shift
    t0=$(date +%s%N)
    a0=$(cpu_ticks "$APP_PID")
    c0=$(($(cpu_ticks "$SWAY_PID") + $(cpu_ticks "$XWAYLAND_PID")))
    MOVES=0
    "$@"
    t1=$(date +%s%N)
    a1=$(cpu_ticks "$APP_PID")
    c1=$(($(cpu_ticks "$SWAY_PID") + $(cpu_ticks "$XWAYLAND_PID")))
    awk -v n="$LABEL$name" -v a=$((a1 - a0)) -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v m="$MOVES" 'BEGIN {
        s = t / 1e9
        printf "%s: tintwise %.2f %%  compositor %.2f %%", n, a / s, c / s
        if (m > 0) printf "  moves_per_s %.0f", m / s
        printf "\n" }'
}
rest() { sleep 10; }
# one pixel every 10 ms along a line well away from the window
moving() {
    local answer
    echo "sweep 10000 100 500 120" >&"$INPUT_IN"
    read -r -t 15 answer <&"$INPUT_OUT" || fail "wlrinput did not sweep"
    MOVES=${answer#ok }
}

for size in ${LIVE_WLROOTS_SIZES:-1920x1080 3840x2160}; do
    W=${size%x*}
    H=${size#*x}
    LABEL="${H}p_"
    sway_start "$W" "$H"
    SWAY_PID=${SWAY_PIDS[0]}
    # the overlay's start, with no window about
    "$OVERLAY_START" "$SWAY_PID" 7 | sed "s/^/$LABEL/"
    start_tintwise
    wait_window
    XWAYLAND_PID=$(pgrep -n -u "$(id -u)" -f "^Xwayland $DISPLAY( |$)" || true) # the last run's may linger
    [ -n "$XWAYLAND_PID" ] || fail "no XWayland on $DISPLAY"
    move 300 120
    sleep 1
    measure cpu_rest rest
    measure cpu_move moving
    xdotool key ctrl+g
    for i in $(seq 100); do
        move 300 120
        [ "$(caption)" = "Tintwise - $(pattern_rgb 300 120)" ] && break
        move 301 120
        sleep 0.02
    done
    [ "$(caption)" = "Tintwise - $(pattern_rgb 300 120)" ] || fail "picking did not start"
    measure cpu_pick_move moving
    sleep 1
    measure cpu_pick_rest rest
    key Escape
    stop_tintwise
    sway_cleanup
done
