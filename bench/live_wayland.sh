#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Measures Tintwise on a headless GNOME Wayland desktop (a virtual monitor, software rendering)
# and prints one figure a line, "name: value unit". The screen is
# read through Tintwise's GNOME Shell extension (--source shell, on GNOME Shell; the window is
# then a Wayland one) or through the portal's screen cast (--source portal, on plain mutter unless
# --compositor gnome-shell; the window on XWayland). CPU
# figures are % of one core over 10 s, for the Tintwise process, the compositor (mutter or the
# shell, and its XWayland) and PipeWire (the daemon and its session manager), each alone and
# summed; "none" runs have no Tintwise at all, so the compositor's extra is the difference:
#   cpu_rest_none_*        the pointer at rest, no Tintwise
#   cpu_move_none_*        the pointer moving one pixel every 10 ms over the picture, no Tintwise
#   cpu_start_*            the first 10 s after Tintwise starts (a grant remembered: no dialog)
#   cpu_rest_*             the pointer at rest, Tintwise live
#   cpu_move_*             the pointer moving, Tintwise live
#   compositor_rss_none, compositor_rss
#                          the compositor's resident memory (VmRSS, with XWayland's) before
#                          Tintwise started and after it read the moving pointer; extra_* lines
#                          give the differences with Tintwise
#   delay_median, delay_p90, delay_max
#                          a pointer motion (mutter's remote-desktop call) to the magnifier's
#                          middle cell showing the new pixel on the screen, over 40 moves 100 to
#                          200 ms apart; seen through a screen cast of that cell alone, so this
#                          counts one more frame of the compositor than a user's eye does
#   delay_after_rest_max   the worst of 5 such moves, each after 2 s at rest
#
# Usage: bench/live_wayland.sh [--size WxH] [--source shell|portal] [--compositor mutter|gnome-shell]
#                              [tintwise [castprobe [folder of the extension's forms]]]
#        (default: 1920x1080, shell, this repository's build/)
# Needs the test command's packages (mutter, gnome-shell, pipewire, wireplumber,
# xdg-desktop-portal-gnome, xwayland, python3-dbus, python3-gi, gir1.2-gtk-3.0, xdotool); about
# 90 s. Take figures on cores nobody else uses: flock ... taskset -c 8-14 bench/live_wayland.sh
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/.." && pwd)
. "$REPO/tests/wayland/stack.sh"
if [ "$(id -u)" -eq 0 ]; then
    args=()
    while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
        args+=("$1" "$2")
        shift 2
    done
    BIN=$(readlink -f "${1:-$REPO/build/app/tintwise}")
    PROBE_BIN=$(readlink -f "${2:-$REPO/build/tests/wayland/castprobe}")
    FORMS_DIR=$(readlink -f "${3:-$REPO/build/gnome-shell-extension}")
    [ -x "$BIN" ] && [ -x "$PROBE_BIN" ] || { echo "live_wayland.sh: build tintwise and castprobe first" >&2; exit 2; }
    stack_as_user "$0" "${args[@]}" "$BIN" "$PROBE_BIN" "$FORMS_DIR"
fi
SIZE=1920x1080
SOURCE=shell
COMPOSITOR=
while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
    case $1 in
    --size) SIZE=$2 ;;
    --source) SOURCE=$2 ;;
    --compositor) COMPOSITOR=$2 ;;
    *) echo "live_wayland.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
TINTWISE=$1
CASTPROBE=$2
FORMS=${3:-}
[ -n "$COMPOSITOR" ] || { [ "$SOURCE" = shell ] && COMPOSITOR=gnome-shell || COMPOSITOR=mutter; }
. "$REPO/tests/wayland/helpers.sh"
trap stack_cleanup EXIT
note() { echo "live_wayland.sh: $*" >&2; }

W=${SIZE%x*}
H=${SIZE#*x}
uuid=tintwise@tintwise.org
if [ "$SOURCE" = shell ]; then
    # the extension and the program it answers, installed in the user's own folders
    mkdir -p "$STACK/home/.local/bin" "$STACK/home/.local/share/gnome-shell/extensions" "$STACK/app"
    cp -r "$FORMS/43/$uuid" "$STACK/home/.local/share/gnome-shell/extensions/"
    cp "$TINTWISE" "$(dirname "$TINTWISE")/palettes.xml" "$STACK/home/.local/bin/"
    ln -s "$STACK/home/.local/bin/tintwise" "$STACK/app/tintwise"
fi
STACK_COMPOSITOR=$COMPOSITOR start_desktop ${W}x$H x11 portal
PROBE_PID=${STACK_PIDS[-1]}
note "$SIZE, the screen read through the $SOURCE, on $COMPOSITOR"

if [ "$SOURCE" = shell ]; then
    stack_shell_extension "$uuid" enable
    stack_wait_name org.tintwise.Tintwise.Pixels
    NATIVE=1 # with the extension on, the window is a Wayland one
else
    # the first start asks; the grant is remembered for the measured ones
    note "first start: answering the portal's dialog"
    start_tintwise
    wait_window
    answer_share_dialog
    pointer_move 1000 500
    wait_caption "Tintwise - $(pattern_rgb 1000 500)"
    stop_tintwise
    WINDOW=
fi
# the probe's own screen cast would cost the compositor: it goes until the delays are measured
kill "$PROBE_PID"
wait "$PROBE_PID" 2>/dev/null || true

XWAYLAND_PID=$(pgrep -P "$MUTTER_PID" -x Xwayland | head -n1 || true)
WIREPLUMBER_PID=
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
rss_of() {
    local sum=0 pid
    for pid in "$@"; do
        [ -n "$pid" ] && [ -r "/proc/$pid/status" ] && sum=$((sum + $(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")))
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
    }' | tee -a "$STACK/figures"
}
rest() { sleep 10; }
sweep() {
    echo "sweep 10 $((W / 2)) $((H / 2)) 300" >&"$POINTER_IN"
    read -r -t 20 REPLY <&"$POINTER_OUT" || fail "the sweep did not end"
}
: >"$STACK/figures"

APP_PID=
pointer_move $((W / 2)) $((H / 2 - 100))
sleep 2
measure cpu_rest_none rest
measure cpu_move_none sweep
sleep 1
rss_none=$(rss_of "$MUTTER_PID" "$XWAYLAND_PID")

pointer_move $((W / 2)) $((H / 2 - 100))
start_tintwise
start_second() {
    local i c0 c1
    for i in $(seq 10); do
        c0=$(ticks_of "$MUTTER_PID" "$XWAYLAND_PID")
        sleep 1
        c1=$(ticks_of "$MUTTER_PID" "$XWAYLAND_PID")
        printf '%s ' $((c1 - c0)) >>"$STACK/start_seconds"
    done
}
measure cpu_start start_second
note "the compositor's ticks in each of the first 10 s: $(cat "$STACK/start_seconds")"
wait_window
grep -q . "$STACK_LOG/app.log" && note "Tintwise said: $(cat "$STACK_LOG/app.log")"
pointer_move $((W / 2 + 1)) $((H / 2 - 100))
wait_caption "Tintwise - $(pattern_rgb $((W / 2 + 1)) $((H / 2 - 100)))"
sleep 2.5 # past the second after which the loop rests
measure cpu_rest rest
measure cpu_move sweep
rss=$(rss_of "$MUTTER_PID" "$XWAYLAND_PID")
awk -v a="$rss_none" -v b="$rss" 'BEGIN {
    printf "compositor_rss_none: %.1f MB\ncompositor_rss: %.1f MB\nextra_compositor_rss: %.1f MB\n", a / 1024, b / 1024, (b - a) / 1024 }'
awk '/_compositor:/ { split($1, n, "_"); v[n[2] "_" n[3]] = $2 }
     END { printf "extra_compositor_move: %.2f %%\nextra_compositor_rest: %.2f %%\nextra_compositor_start: %.2f %%\n",
                  v["move_compositor:"] - v["move_none"], v["rest_compositor:"] - v["rest_none"],
                  v["start_compositor:"] - v["rest_none"] }' "$STACK/figures"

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
    delay_once $((W / 2 + (i * 37) % 600 - 300)) $((H / 2 + (i * 53) % 400 - 200)) >>"$STACK/delays"
    sleep "0.$((100 + RANDOM % 100))"
done
: >"$STACK/rest_delays"
for i in $(seq 5); do
    sleep 2
    delay_once $((W / 2 + i * 41)) $((H / 2 + 100 - i * 29)) >>"$STACK/rest_delays"
done
sort -n "$STACK/delays" | awk '{v[NR] = $1} END {
    printf "delay_median: %.1f ms\ndelay_p90: %.1f ms\ndelay_max: %.1f ms\n", v[int((NR + 1) / 2)] / 1000, v[int(NR * 0.9)] / 1000, v[NR] / 1000 }'
sort -n "$STACK/rest_delays" | awk '{v[NR] = $1} END { printf "delay_after_rest_max: %.1f ms\n", v[NR] / 1000 }'
stop_tintwise
