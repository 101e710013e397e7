#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# A tiling window manager (i3) floats the window at its design size instead of tiling it across
# the screen; stacking ones (openbox, mutter) keep it a window of its own: resizable,
# minimisable, on top and in the taskbar.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

start_x 1280x1024x24
printf 'ipc-socket %s\nfont pango:monospace 8\n' "$WORK/i3.sock" >"$WORK/i3.config"
i3 -c "$WORK/i3.config" >"$WORK/wm.log" 2>&1 &
WM_PID=$!
for i in $(seq 100); do
    [ -S "$WORK/i3.sock" ] && break
    sleep 0.05
done
start_app
sleep 0.3
i3-msg -s "$WORK/i3.sock" -t get_tree | python3 -c '
import json, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
w = [n for n in walk(json.load(sys.stdin)) if (n.get("name") or "").startswith("Tintwise")]
assert w and w[0]["floating"] in ("auto_on", "user_on"), "not floating: %s" % [(n.get("floating"), n["rect"]) for n in w]
r = w[0]["window_rect"]
assert (r["width"], r["height"]) == (276, 435), "size %dx%d" % (r["width"], r["height"])
' || fail "i3 does not float the window at its design size"
kill "$APP_PID" && wait "$APP_PID" 2>/dev/null || true
kill "$WM_PID" && wait "$WM_PID" 2>/dev/null || true
rm -f "$WORK/app/Tintwise.ini"

# A stacking window manager's view of it, from the properties it keeps on the window.
check_stacking() {
    local name=$1 actions state
    start_app
    for i in $(seq 100); do
        actions=$(xprop -id "$WINDOW" _NET_WM_ALLOWED_ACTIONS 2>/dev/null || true)
        [[ $actions == *_NET_WM_ACTION_RESIZE* ]] && break
        sleep 0.05
    done
    state=$(xprop -id "$WINDOW" _NET_WM_STATE)
    for a in RESIZE MINIMIZE MAXIMIZE_HORZ; do
        [[ $actions == *_NET_WM_ACTION_$a* ]] || fail "$name does not let the window $a: $actions"
    done
    [[ $state == *_NET_WM_STATE_ABOVE* ]] || fail "$name does not keep it on top: $state"
    [[ $state != *SKIP_TASKBAR* ]] || fail "$name keeps it out of the taskbar: $state"
    kill "$APP_PID" && wait "$APP_PID" 2>/dev/null || true
    kill "$WM_PID" && wait "$WM_PID" 2>/dev/null || true
    rm -f "$WORK/app/Tintwise.ini"
}
start_wm
check_stacking openbox
# mutter wants a session bus: one of its own, ended by its id
dbus-daemon --session --nofork --nopidfile --address="unix:path=$WORK/bus" >"$WORK/bus.log" 2>&1 &
BUS_PID=$!
trap 'kill "$BUS_PID" 2>/dev/null || true; cleanup' EXIT
for i in $(seq 100); do
    [ -S "$WORK/bus" ] && break
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus" mutter --x11 --replace >"$WORK/mutter.log" 2>&1 &
WM_PID=$!
for i in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
check_stacking mutter
echo PASS
