#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The real screen under the pointer reaches the caption, and cells beyond the screen edge are black.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
xsetroot -solid '#3366CC'
start_app

xdotool mousemove 800 600
wait_caption "Tintwise - 3366CC"
xsetroot -solid '#C08040'
xdotool mousemove 801 600
wait_caption "Tintwise - C08040"

# Pointer in the top-left corner: the cells left of and above the pointer's cell are off the screen.
xdotool mousemove 0 0
sleep 0.2
read -r cx cy < <(client_origin)
# the magnifier's top-left cell sits 3, 290 into the client area (border, panels, top bar)
[ "$(screen_pixel $((cx + 3)) $((cy + 290)))" = "000000" ] || fail "off-screen cell is not black"
# the pointer's cell (13, 6) at magnification 10 shows the corner pixel
[ "$(screen_pixel $((cx + 3 + 135)) $((cy + 290 + 65)))" = "C08040" ] || fail "pointer cell is not the corner pixel"
wait_caption "Tintwise - C08040"
echo "PASS"
