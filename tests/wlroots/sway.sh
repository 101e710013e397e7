# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# A headless sway desktop for tests (wlroots' headless back end, software rendering, XWayland),
# with the pattern picture as its background and a virtual pointer and keyboard. Sourced by a
# test; sway refuses to run as root, so sway_as_user first runs the test again as `nobody`.
# Every process is started here and ended by its own id.
set -euo pipefail
WLR_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SWAY_PIDS=()
. "$WLR_HERE/../lib/desktop.sh"

# Re-runs the calling script as `nobody` in a private folder (when run as root), with a clean
# environment; the tests' folder and the programs named in the arguments are copied there when
# that user cannot read them where they are. usage: sway_as_user "$0" "$@"
sway_as_user() {
    TESTLIB_PASS=LIVE_WLROOTS_SIZES run_unprivileged tintwise-wlroots tests/wlroots "$@"
}

sway_cleanup() {
    if [ -n "${INPUT_IN:-}" ]; then
        exec {INPUT_IN}>&- {INPUT_OUT}<&-
        INPUT_IN=
    fi
    end_processes SWAY_PIDS
}

fail() {
    echo "FAIL: $*" >&2
    local f keep
    keep=$(mktemp -d /tmp/tintwise-wlroots-failed.XXXXXX) && cp -r "$STACK/log/." "$keep/" \
        && grim "$keep/screen.png" 2>/dev/null; echo "logs and screen: $keep" >&2
    for f in "$STACK"/log/*.log; do
        echo "--- $(basename "$f")" >&2
        tail -n 15 "$f" >&2
    done
    exit 1
}

wait_file() {
    local i
    for i in $(seq 250); do
        [ -e "$1" ] && return 0
        sleep 0.02
    done
    fail "$1 did not appear"
}

# sway_start W H [scale] [outputs]: the desktop on `outputs` (1) headless outputs of W x H device
# pixels each, side by side, at the given scale (1); the pattern of the whole layout's pixels as
# their background. LAYOUT_W x LAYOUT_H is the layout in its own units.
sway_start() {
    local w=$1 h=$2 scale=${3:-1} outputs=${4:-1} i
    mkdir -p "$STACK/log" "$STACK/home"
    mkdir -p -m 700 "$STACK/run"
    export HOME="$STACK/home" XDG_RUNTIME_DIR="$STACK/run" XDG_CONFIG_HOME="$STACK/home/.config"
    export XDG_STATE_HOME="$STACK/home/.local/state" XDG_DATA_HOME="$STACK/home/.local/share"
    unset DISPLAY WAYLAND_DISPLAY
    LAYOUT_W=$((w * outputs / scale))
    LAYOUT_H=$((h / scale))
    {
        for i in $(seq "$outputs"); do
            python3 "$WLR_HERE/pattern.py" png "$w" "$h" "$STACK/pattern-$i.png" $(((i - 1) * w)) 0
            echo "output HEADLESS-$i mode ${w}x$h position $(((i - 1) * w / scale)) 0 scale $scale bg $STACK/pattern-$i.png fill"
        done
        echo "xwayland enable"
        echo "exec env > $STACK/sway.env.part && mv $STACK/sway.env.part $STACK/sway.env" # whole or not at all
    } >"$STACK/sway.config"
    rm -f "$STACK/sway.env" # a desktop started before wrote one too
    WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=$outputs WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$STACK/sway.config" >"$STACK/log/sway.log" 2>&1 &
    SWAY_PIDS+=("$!")
    wait_file "$STACK/sway.env"
    export WAYLAND_DISPLAY DISPLAY SWAYSOCK
    WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$STACK/sway.env")
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$STACK/sway.env")
    SWAYSOCK=$(sed -n 's/^SWAYSOCK=//p' "$STACK/sway.env")
    # the background is up when the screen shows the pattern
    local corner
    corner=$(pattern_rgb $((2 * scale - 1)) $((2 * scale - 1))) # grim's last pixel of (1, 1)
    for i in $(seq 200); do
        [ "$(screen_rgb 1 1 2>/dev/null)" = "$corner" ] && break
        sleep 0.05
    done
    [ "$(screen_rgb 1 1)" = "$corner" ] || fail "the background did not show: (1, 1) is $(screen_rgb 1 1), not $corner"
    rm -f "$STACK/input.in" "$STACK/input.out"
    mkfifo "$STACK/input.in" "$STACK/input.out"
    "$WLRINPUT" "$((LAYOUT_W * scale))" "$((LAYOUT_H * scale))" <"$STACK/input.in" >"$STACK/input.out" \
        2>"$STACK/log/input.log" &
    SWAY_PIDS+=("$!")
    exec {INPUT_IN}>"$STACK/input.in" {INPUT_OUT}<"$STACK/input.out"
    local answer
    read -r -t 10 answer <&"$INPUT_OUT" || fail "no virtual pointer"
    [ "$answer" = ready ] || fail "wlrinput: $answer"
    INPUT_SCALE=$scale
}

# The hands: the pointer to (X, Y) of the layout's device pixels (X / scale in its units), buttons
# and keys.
input() {
    echo "$*" >&"$INPUT_IN"
    local answer
    read -r -t 5 answer <&"$INPUT_OUT" || fail "wlrinput did not answer '$*'"
    [ "$answer" = ok ] || fail "wlrinput: $answer"
}
move() { input move "$1" "$2"; }
click() { input button "${1:-272}" 1; input button "${1:-272}" 0; }
key() { input key "$@"; }

# The pattern's colour at device pixel (x, y), and the screen's as grim reads it (layout units).
pattern_rgb() { printf '%02X%02X%02X' $(((($1 >> 8) << 4) | ($2 >> 8))) $(($2 & 255)) $(($1 & 255)); }
screen_rgb() { grim -g "$1,$2 1x1" -t ppm - | tail -c 3 | od -An -tx1 | tr -d ' \n' | tr a-f A-F; }

# Tintwise, copied with its palettes into a folder of its own; APP_PID is its id.
start_tintwise() { start_copied_tintwise "$STACK/log/app.log" SWAY_PIDS "$@"; }
wait_window() {
    # sway starts XWayland for the first X client, and a sanitizer build starts slowly on a busy
    # machine: up to 20 s, which only a failing run waits out
    local deadline=$((SECONDS + 20))
    WINDOW=
    while [ "$SECONDS" -lt "$deadline" ]; do
        WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && return 0
        sleep 0.02
    done
    fail "no Tintwise window appeared"
}
caption() { xdotool getwindowname "$WINDOW"; }
wait_caption() {
    local i got=
    for i in $(seq 150); do
        got=$(caption)
        [ "$got" = "$1" ] && return 0
        sleep 0.02
    done
    fail "caption is '$got', expected '$1'"
}
wait_log() {
    local i
    for i in $(seq 100); do
        grep -qF "$1" "$STACK/log/app.log" && return 0
        sleep 0.05
    done
    fail "Tintwise did not say '$1'"
}
client_origin() {
    xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
