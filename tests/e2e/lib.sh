# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# End-to-end helpers: a private X server, the real program in a folder of its own, and what
# a user sees of it. Sourced by each test; $1 of the test is the tintwise binary.
set -euo pipefail

TINTWISE_BIN=$(readlink -f "$1")
WORK=$(mktemp -d /tmp/tintwise-e2e.XXXXXX)
# A home of its own: a program without files beside it keeps them per user, under here.
# E2E_OWN_HOME=1 keeps the user's real one (the installed package's test, as a user it made).
if [ -z "${E2E_OWN_HOME:-}" ]; then
    export HOME="$WORK/home"
    mkdir -p "$HOME"
fi
unset XDG_CONFIG_HOME XDG_DATA_HOME
# the program's texts as written, whatever language the machine speaks (a test asks for another)
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
XVFB_PID=
WM_PID=
APP_PID=
BUS_PID=
A11Y_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$A11Y_PID" ] && kill "$A11Y_PID" 2>/dev/null || true
    [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on a display number it picks itself (never the user's display).
start_x() {
    local size=${1:-1024x768x24}
    exec 3<> "$WORK/display"
    # any further arguments go to the server (such as "-extension MIT-SHM", to run without it)
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset "${@:2}" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$WORK/display")"
    # the window at scale 1 unless a test asks for another
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    unset WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# A window manager, for tests that need activation, frames or closing.
start_wm() {
    openbox >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    sleep 0.5
}

# Copies the program into $WORK/app and starts it there. A palettes.xml or Tintwise.ini placed in
# $WORK/app before makes it portable (both files there, as given); without one they live per
# user under $HOME.
install_app() {
    mkdir -p "$WORK/app"
    cp "$TINTWISE_BIN" "$WORK/app/tintwise"
}
# E2E_IN_PLACE=1 runs the program where it is (an installed one).
start_app() {
    if [ -n "${E2E_IN_PLACE:-}" ]; then
        (cd "$WORK" && exec "$TINTWISE_BIN") >"$WORK/app.log" 2>&1 &
    else
        [ -x "$WORK/app/tintwise" ] || install_app
        (cd "$WORK/app" && exec ./tintwise) >"$WORK/app.log" 2>&1 &
    fi
    APP_PID=$!
    wait_window
}
# Waits for the window of the program started last and names it $WINDOW.
wait_window() {
    WINDOW=
    local i
    for i in $(seq 100); do
        WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && return 0
        sleep 0.05
    done
    fail "no Tintwise window appeared: $(cat "$WORK/app.log")"
}

caption() { xdotool getwindowname "$WINDOW"; }

# Waits until the caption equals $1 (the loop refreshes it every 10 ms).
wait_caption() {
    local want=$1 i got=
    for i in $(seq 100); do
        got=$(caption)
        [ "$got" = "$want" ] && return 0
        sleep 0.02
    done
    fail "caption is '$got', expected '$want'"
}

# The client area's top-left corner on the screen.
client_origin() {
    xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The colour of a screen pixel as RRGGBB.
screen_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR==2 {print substr($3, 2, 6)}'
}

focus_app() {
    xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
    sleep 0.1
}
# Closes the window with Alt+F4 as a user does and waits for the program to end. On a loaded
# machine the key can reach the window before the window manager has made it active, so the
# window is activated and the key sent again, a few times, before the test gives up.
close_app_alt_f4() {
    local attempt i
    for attempt in 1 2 3; do
        focus_app 2>/dev/null || true
        xdotool key alt+F4 || true
        for i in $(seq 60); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
        kill -0 "$APP_PID" 2>/dev/null || return 0
    done
    fail "the window did not close"
}

# A session bus of the test's own, and on it the accessibility bus a screen reader listens on
# (started by the bus on first use). The program speaks to it with QT_ACCESSIBILITY=1.
start_accessibility() {
    local lines
    lines=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$lines" | sed -n 1p)
    BUS_PID=$(echo "$lines" | sed -n 2p)
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
        || fail "no accessibility bus"
    A11Y_PID=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '/uint32/ {print $2}')
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
# What a screen reader sees of the program (tests/e2e/atspi.py).
atspi() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "$@"; }
# What the window shows as NAME: $WORK/NAME.tree, what a screen reader sees; $WORK/NAME.png, the
# screen; and the window alone as the file $2, to be looked at.
look_at_window() {
    atspi dump org.tintwise.Tintwise >"$WORK/$1.tree" || fail "no tree ($1)"
    import -window root "$WORK/$1.png"
    local x y size
    read -r x y < <(client_origin)
    size=$(xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    convert "$WORK/$1.png" -crop "$size+$x+$y" +repage "$2"
}
