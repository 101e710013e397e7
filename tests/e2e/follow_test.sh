#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The screen changes under a pointer that does not move, while the loop is awake and while it
# rests: the caption and the window follow. The screen's reports of changes (the damage
# extension) and reading at every tick (TINTWISE_PLAIN_READ=1) leave the same pixels in the window.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
convert -size 16x16 pattern:gray50 "$WORK/checker.xbm"

# One session; leaves a shot of the window in $WORK/$1.png.
session() {
    start_app
    xsetroot -solid '#3366CC'
    xdotool mousemove 800 600
    wait_caption "Tintwise - 3366CC"
    sleep 0.3 # awake, not reading: the pointer has stopped
    xsetroot -solid '#C08040'
    wait_caption "Tintwise - C08040"
    sleep 1.5 # resting
    xsetroot -bitmap "$WORK/checker.xbm" -fg '#20A040' -bg '#E0C010'
    wait_caption "Tintwise - $(screen_pixel 800 600)"
    sleep 0.3
    import -window "$WINDOW" "$WORK/$1.png"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

session reported
TINTWISE_PLAIN_READ=1 session read
differ=$(compare -metric AE "$WORK/reported.png" "$WORK/read.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the reported changes and reading at every tick differ in $differ pixels"
echo "PASS"
