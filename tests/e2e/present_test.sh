#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The window on the screen after the colour changes: the swatches hold the new colour in every
# row (also where the colour's name overlaps them), and the fast path puts exactly the pixels in
# the window that the toolkit's ordinary repaint does (TINTWISE_PLAIN_PAINT=1), at scales 1 and 2.
. "$(dirname "$0")/lib.sh"
start_x 1280x1024x24
convert -size 16x16 pattern:gray50 "$WORK/checker.xbm"

# One session at scale $SCALE: 336699, then the named colour FF0000 (Red), then pixels of two
# colours in turn. Leaves a shot of the window in $WORK/$1.png.
session() {
    QT_SCALE_FACTOR=$SCALE start_app
    xsetroot -solid '#336699'
    xdotool mousemove 800 600
    wait_caption "Tintwise - 336699"
    xsetroot -solid '#FF0000'
    xdotool mousemove 801 600
    wait_caption "Tintwise - FF0000"
    sleep 0.3
    read -r cx cy < <(client_origin)
    # txtColorCurrent's inside and the three channel chips, in the two rows under the name
    local what x y want got
    while read -r what x y want; do
        got=$(screen_pixel $((cx + SCALE * x)) $((cy + SCALE * y)))
        [ "$got" = "$want" ] || fail "$1: $what at $x,$y (scale $SCALE) shows $got, not $want"
    done <<'TABLE'
swatch 112 168 FF0000
swatch 150 169 FF0000
swatch 120 175 FF0000
red-chip 166 168 FF0000
red-chip 166 169 FF0000
green-chip 176 168 000000
green-chip 176 169 000000
blue-chip 187 168 000000
blue-chip 187 169 000000
TABLE
    xsetroot -bitmap "$WORK/checker.xbm" -fg '#20A040' -bg '#E0C010'
    xdotool mousemove 803 601
    wait_caption "Tintwise - $(screen_pixel 803 601)"
    xdotool mousemove 806 604
    wait_caption "Tintwise - $(screen_pixel 806 604)"
    sleep 0.3
    import -window "$WINDOW" "$WORK/$1.png"
    [ -z "${PRESENT_SHOT:-}" ] || cp "$WORK/$1.png" "$PRESENT_SHOT-$1.png"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

for SCALE in 1 2; do
    session "fast$SCALE"
    TINTWISE_PLAIN_PAINT=1 session "plain$SCALE"
    differ=$(compare -metric AE "$WORK/fast$SCALE.png" "$WORK/plain$SCALE.png" null: 2>&1 || true)
    [ "$differ" = 0 ] || fail "scale $SCALE: the fast path and the toolkit's repaint differ in $differ pixels"
done
[ "$(identify -format '%wx%h' "$WORK/fast2.png")" = 552x870 ] || fail "the window at scale 2 is not 552 x 870"
echo "PASS"
