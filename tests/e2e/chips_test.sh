#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# F1 then Ctrl+G over a known colour holds it in chip 1; an arrow key moves the real pointer one pixel.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
install_app
printf '<Palettes><Palette name="Mine"></Palette></Palettes>' > "$WORK/app/palettes.xml"
xsetroot -solid '#20A050'
start_app
focus_app
xdotool mousemove 700 500
wait_caption "Tintwise - 20A050"

xdotool key F1 ctrl+g
for i in $(seq 50); do grep -q '#20A050' "$WORK/app/palettes.xml" && break; sleep 0.05; done
[ "$(cat "$WORK/app/palettes.xml")" = '<Palettes><Palette name="Mine"><Color COLOR="#20A050"></Color></Palette></Palettes>' ] \
    || fail "palette file holds: $(cat "$WORK/app/palettes.xml")"

# the held chip keeps its colour while the screen changes under the moving pointer
xsetroot -solid '#FFFFFF'
xdotool mousemove 710 500
sleep 0.3
read -r cx cy < <(client_origin)
# chip 1 sits at 12, 58 in the client area (border, Palettes panel, its place in the Chips panel)
[ "$(screen_pixel $((cx + 1 + 11 + 3)) $((cy + 1 + 41 + 15 + 3)))" = "20A050" ] || fail "chip 1 lost its colour"
[ "$(caption)" = "Tintwise - 20A050" ] || fail "the readouts did not stay frozen: $(caption)"

# Right with the focus on a chip: exactly one pixel
eval "$(xdotool getmouselocation --shell)"
x0=$X y0=$Y
xdotool key Right
sleep 0.2
eval "$(xdotool getmouselocation --shell)"
[ "$X" -eq $((x0 + 1)) ] && [ "$Y" -eq "$y0" ] || fail "pointer went from $x0,$y0 to $X,$Y"
xdotool key Down
sleep 0.2
eval "$(xdotool getmouselocation --shell)"
[ "$X" -eq $((x0 + 1)) ] && [ "$Y" -eq $((y0 + 1)) ] || fail "pointer at $X,$Y after Down"
echo PASS
