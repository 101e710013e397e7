#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Under a window manager: minimising the window gives it the program's name and stops the loop,
# restoring it brings the loop back; the caption and the magnifier follow the screen throughout,
# also where a list dropped over the magnifier.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
start_wm
xsetroot -solid '#3366CC'
start_app
focus_app

xdotool mousemove 800 600
wait_caption "Tintwise - 3366CC"
icon_name() { xprop -id "$WINDOW" _NET_WM_ICON_NAME | sed -n 's/.* = "\(.*\)"$/\1/p'; }
# Waits up to 2.5 s until what the command prints is $1; false if it never is.
wait_for() {
    local want=$1 i
    shift
    for i in $(seq 50); do
        [ "$("$@")" = "$want" ] && return 0
        sleep 0.05
    done
    return 1
}
[ "$(icon_name)" = "Tintwise - 3366CC" ] || fail "the minimised name does not follow the colour: $(icon_name)"

# the magnifier on the screen shows the colour under the pointer (the pointer's cell at 13, 6)
read -r cx cy < <(client_origin)
[ "$(screen_pixel $((cx + 3 + 135)) $((cy + 290 + 65)))" = "3366CC" ] || fail "the magnifier does not show the screen"

xdotool windowminimize "$WINDOW"
wait_for "Tintwise" icon_name || fail "minimised, the window is named '$(icon_name)'"
# while minimised the loop stands still
xsetroot -solid '#C08040'
xdotool mousemove 801 600
sleep 0.3
[ "$(caption)" = "Tintwise - 3366CC" ] || fail "the loop ran on while minimised: $(caption)"

xdotool windowactivate --sync "$WINDOW"
xdotool mousemove 802 600
wait_caption "Tintwise - C08040"
wait_for "Tintwise - C08040" icon_name || fail "restored, the minimised name is '$(icon_name)'"

# A list that drops over the magnifier and closes again uncovers the view as it is now, not as it
# was when the window last painted it itself.
xsetroot -solid '#208060'
xdotool mousemove 803 600
wait_caption "Tintwise - 208060"
# (the window manager may still be moving the restored window into place)
origin=
for i in $(seq 50); do
    [ "$(client_origin)" = "$origin" ] && break
    origin=$(client_origin)
    sleep 0.1
done
read -r cx cy <<<"$origin"
xdotool mousemove $((cx + 214 + 19)) $((cy + 266 + 10)) click 1
sleep 0.3
xdotool mousemove 804 600
wait_caption "Tintwise - 208060"
sleep 0.2
xdotool key Escape
# the pointer rests from here on: nothing repaints the magnifier but the uncovering
wait_for 208060 screen_pixel $((cx + 230)) $((cy + 350)) ||
    fail "where the list was, the magnifier shows $(screen_pixel $((cx + 230)) $((cy + 350)))"
echo "PASS"
