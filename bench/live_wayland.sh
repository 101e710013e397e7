#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Measures Tintwise on a headless GNOME Wayland desktop (mutter on a 1920 x 1080 virtual monitor,
# software rendering, Tintwise's window on XWayland, the screen read through the portal's screen
# cast) and prints one figure a line, "name: value unit". CPU figures are % of one core over 10 s,
# for the Tintwise process, the compositor (mutter and its XWayland) and PipeWire (the daemon and
# its session manager), each alone and summed; "none" runs have no Tintwise at all, so the
# compositor's extra is the difference:
#   cpu_rest_none_*        the pointer at rest, no Tintwise
#   cpu_rest_*             the pointer at rest, Tintwise live
#   cpu_move_none_*        the pointer moving one pixel every 10 ms over the picture, no Tintwise
#   cpu_move_*             the same with Tintwise live
#   delay_median, delay_p90, delay_max
#                          a pointer motion (mutter's remote-desktop call) to the magnifier's
#                          middle cell showing the new pixel on the screen, over 40 moves 100 to
#                          200 ms apart; seen through a screen cast of that cell alone, so this
#                          counts one more frame of the compositor than a user's eye does
#   delay_after_rest_max   the worst of 5 such moves, each after 2 s at rest
#
# Usage: bench/live_wayland.sh [tintwise [castprobe]]   (default: this repository's build/)
# Needs the test command's packages (mutter, pipewire, wireplumber, xdg-desktop-portal-gnome,
# xwayland, python3-dbus, python3-gi, gir1.2-gtk-3.0, xdotool); about 90 s.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/.." && pwd)
. "$REPO/tests/wayland/stack.sh"
if [ "$(id -u)" -eq 0 ]; then
    BIN=$(readlink -f "${1:-$REPO/build/app/tintwise}")
    PROBE_BIN=$(readlink -f "${2:-$REPO/build/tests/wayland/castprobe}")
    [ -x "$BIN" ] && [ -x "$PROBE_BIN" ] || { echo "live_wayland.sh: build tintwise and castprobe first" >&2; exit 2; }
    stack_as_user "$0" "$BIN" "$PROBE_BIN"
fi
TINTWISE=$1
CASTPROBE=$2
. "$REPO/tests/wayland/helpers.sh"
trap stack_cleanup EXIT
note() { echo "live_wayland.sh: $*" >&2; }

W=1920
H=1080
start_desktop ${W}x$H x11 portal
PROBE_PID=${STACK_PIDS[-1]}

# the first start asks; the grant is remembered for the measured ones
note "first start: answering the portal's dialog"
start_tintwise
wait_window
answer_share_dialog
pointer_move 1000 500
wait_caption "Tintwise - $(pattern_rgb 1000 500)"
stop_tintwise
# the probe's own screen cast would cost the compositor: it goes until the delays are measured
kill "$PROBE_PID"
wait "$PROBE_PID" 2>/dev/null || true

XWAYLAND_PID=$(pgrep -P "$MUTTER_PID" -x Xwayland | head -n1 || true)
WIREPLUMBER_PID=$(pgrep -P $$ -x wireplumber | head -n1 || true)
for i in "${!STACK_PIDS[@]}"; do
    [ "$(cat "/proc/${STACK_PIDS[i]}/comm" 2>/dev/null)" = wireplumber ] && WIREPLUMBER_PID=${STACK_PIDS[i]}
done

ticks_of() {
    local sum=0 pid
    for pid in "$@"; do
        [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] && sum=$((sum + $(cpu_ticks "$pid")))
    done
    echo "$sum"
}
# Runs the action for 10 s and prints the CPU figures under the name.
measure() {
    local name=$1 action=$2 app=${APP_PID:-}
    local a0 c0 p0 a1 c1 p1 t0 t1
    a0=$(ticks_of $app)
    c0=$(ticks_of "$MUTTER_PID" "$XWAYLAND_PID")
    p0=$(ticks_of "$PIPEWIRE_PID" "$WIREPLUMBER_PID")
    t0=$(date +%s%N)
    $action
    t1=$(date +%s%N)
    a1=$(ticks_of $app)
    c1=$(ticks_of "$MUTTER_PID" "$XWAYLAND_PID")
    p1=$(ticks_of "$PIPEWIRE_PID" "$WIREPLUMBER_PID")
    awk -v n="$name" -v a=$((a1 - a0)) -v c=$((c1 - c0)) -v p=$((p1 - p0)) -v t=$(((t1 - t0) / 1000000)) 'BEGIN {
        f = 100 * 1000 / (100 * t)
        if (n !~ /_none$/) printf "%s_tintwise: %.2f %%\n", n, a * f
        printf "%s_compositor: %.2f %%\n%s_pipewire: %.2f %%\n%s_sum: %.2f %%\n", n, c * f, n, p * f, n, (a + c + p) * f
    }'
}
rest() { sleep 10; }
sweep() {
    echo "sweep 10 1000 600 300" >&"$POINTER_IN"
    read -r -t 20 REPLY <&"$POINTER_OUT" || fail "the sweep did not end"
}

APP_PID=
pointer_move 1000 500
sleep 2
measure cpu_rest_none rest
measure cpu_move_none sweep

start_tintwise
wait_window
pointer_move 1000 500
sleep 2.5 # past the second after which the loop rests
measure cpu_rest rest
measure cpu_move sweep

# delays, seen through a screen cast of the test's own of just the magnifier's middle cell (a
# cast of the whole screen would double what the compositor copies)
read -r ox oy < <(client_origin)
spawn_io AREA python3 "$HELPER" area $((ox + 3 + 135 + 3)) $((oy + 290 + 65 + 3)) 4 4
read -r -t 10 answer <&"$AREA_OUT" || fail "no screen cast of the cell"
CAST_NODE=${answer#node }
start_screen_probe
mx=1
my=1
delay_once() {
    local x=$1 y=$2 want t0 i
    want=$(pattern_rgb "$x" "$y")
    t0=$(date +%s%N)
    pointer_move "$x" "$y"
    for i in $(seq 1000); do
        [ "$(screen_block "$mx" "$my" 1 1)" = "$want" ] && break
    done
    echo $((($(date +%s%N) - t0) / 1000))
}
: >"$STACK/delays"
for i in $(seq 40); do
    delay_once $((1000 + (i * 37) % 600)) $((400 + (i * 53) % 500)) >>"$STACK/delays"
    sleep "0.$((100 + RANDOM % 100))"
done
: >"$STACK/rest_delays"
for i in $(seq 5); do
    sleep 2
    delay_once $((1100 + i * 41)) $((700 - i * 29)) >>"$STACK/rest_delays"
done
sort -n "$STACK/delays" | awk '{v[NR] = $1} END {
    printf "delay_median: %.1f ms\ndelay_p90: %.1f ms\ndelay_max: %.1f ms\n", v[int((NR + 1) / 2)] / 1000, v[int(NR * 0.9)] / 1000, v[NR] / 1000 }'
sort -n "$STACK/rest_delays" | awk '{v[NR] = $1} END { printf "delay_after_rest_max: %.1f ms\n", v[NR] / 1000 }'
stop_tintwise
