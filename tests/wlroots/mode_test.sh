#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Tintwise on a headless sway: the window floats at its design size; the magnifier's notice says
# that Ctrl+G starts picking; while picking, the caption and the magnifier follow the pointer over
# the still screen and the arrow keys step the probe; F2 makes chip 2 current and a click grabs
# into it, as Return and Ctrl+G grab; Escape and the right button end with palettes.xml untouched;
# a held arrow key repeats.
# usage: mode_test.sh <tintwise> <wlrinput>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sway.sh"
sway_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
WLRINPUT=$(readlink -f "$2")
trap sway_cleanup EXIT

sway_start 1024 768
start_tintwise
wait_window
wait_log "Ctrl+G starts picking"

# a tiling desktop floats it, at its design size (276 x 435 inside the frame)
floats() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
w = [n for n in walk(json.load(sys.stdin)) if (n.get("name") or "").startswith("Tintwise")]
assert w and w[0]["type"] == "floating_con", "not floating: %s" % [(n["type"], n["rect"]) for n in w]
r = w[0]["window_rect"]
assert (r["width"], r["height"]) == (276, 435), "size %dx%d" % (r["width"], r["height"])
'
}
for i in $(seq 50); do # sway may not have named it yet
    floats 2>/dev/null && break
    sleep 0.1
done
floats || fail "the window does not float at its design size"

read -r ox oy < <(client_origin)
window_rect="$((ox - 4)) $((oy - 32)) $((276 + 8)) $((435 + 36))" # what stays uncovered
notice_shows() { [ "$(screen_rgb $((ox + 4)) $((oy + 291)))" = C0C0C0 ]; }
wait_notice() {
    local i
    for i in $(seq 250); do
        notice_shows && return 0
        sleep 0.02
    done
    fail "the magnifier shows no notice"
}
wait_notice
check_magnifier() {
    local i
    for i in $(seq 50); do
        grim -g "$((ox + 3)),$((oy + 290)) 270x125" -t ppm - | python3 "$here/cells.py" "$1" "$2" $window_rect \
            2>"$STACK/cells.txt" && return 0
        sleep 0.05
    done
    fail "magnifier cells differ from the picture around $1 $2: $(cat "$STACK/cells.txt")"
}
# picking has begun once the probe follows the pointer
start_picking() {
    xdotool key ctrl+g
    local i
    for i in $(seq 100); do
        move "$1" "$2"
        [ "$(caption)" = "Tintwise - $(pattern_rgb "$1" "$2")" ] && return 0
        move $(($1 + 1)) "$2"
        sleep 0.02
    done
    fail "picking did not start at $1 $2 (caption $(caption))"
}

cp "$STACK/app/palettes.xml" "$STACK/before.xml"
start_picking 100 100
notice_shows && fail "the notice stayed while picking"
# the overlay shows the copy as the screen was, in place
for at in "5 5" "1000 760" "600 100"; do
    read -r x y <<<"$at"
    [ "$(screen_rgb "$x" "$y")" = "$(pattern_rgb "$x" "$y")" ] || fail "the overlay shows $(screen_rgb "$x" "$y") at $x $y"
done
for at in "100 100" "900 120" "150 700"; do
    read -r x y <<<"$at"
    move "$x" "$y"
    wait_caption "Tintwise - $(pattern_rgb "$x" "$y")"
    check_magnifier "$x" "$y"
done
key Right
wait_caption "Tintwise - $(pattern_rgb 151 700)"
key Up
wait_caption "Tintwise - $(pattern_rgb 151 699)"
check_magnifier 151 699
# a held arrow key repeats at the seat's rate (sway's: 25 a second after 600 ms)
input hold Left 1000
sleep 0.3
got=$(caption)
[ "$((0x${got: -2}))" -le 144 ] && [ "$((0x${got: -2}))" -ge 128 ] || fail "a held Left key left the caption at $got"
sleep 0.2
[ "$(caption)" = "$got" ] || fail "the probe went on moving after the key came up"
move 160 700 # the pointer's own motion drops the keys' offset
wait_caption "Tintwise - $(pattern_rgb 160 700)"

# Escape ends it with nothing grabbed and the file as it was
key Escape
wait_notice
cmp -s "$STACK/before.xml" "$STACK/app/palettes.xml" || fail "Escape changed palettes.xml"
# so does the right button
start_picking 700 650
click 273
wait_notice
cmp -s "$STACK/before.xml" "$STACK/app/palettes.xml" || fail "the right button changed palettes.xml"

# F2 over the overlay makes chip 2 current; the click grabs into it
start_picking 800 200
key F2
move 820 210
wait_caption "Tintwise - $(pattern_rgb 820 210)"
click
wait_notice
for i in $(seq 50); do
    grep -q "#$(pattern_rgb 820 210)" "$STACK/app/palettes.xml" && break
    sleep 0.05
done
grep -q "#$(pattern_rgb 820 210)" "$STACK/app/palettes.xml" || fail "the click's colour was not stored"
[ "$(caption)" = "Tintwise - $(pattern_rgb 820 210)" ] || fail "the held chip shows $(caption)"
# chip 2 holds it: its middle pixel
[ "$(screen_rgb $((ox + 57)) $((oy + 81)))" = "$(pattern_rgb 820 210)" ] || fail "chip 2 does not hold the grab"

# Return grabs too, into the next free chip the keys select
xdotool key F3
start_picking 300 650
key Return
wait_notice
for i in $(seq 50); do
    grep -q "#$(pattern_rgb 300 650)" "$STACK/app/palettes.xml" && break
    sleep 0.05
done
grep -q "#$(pattern_rgb 300 650)" "$STACK/app/palettes.xml" || fail "Return's colour was not stored"
# and Ctrl+G over the overlay
xdotool key F4
start_picking 700 300
key g ctrl
wait_notice
for i in $(seq 50); do
    grep -q "#$(pattern_rgb 700 300)" "$STACK/app/palettes.xml" && break
    sleep 0.05
done
grep -q "#$(pattern_rgb 700 300)" "$STACK/app/palettes.xml" || fail "Ctrl+G's colour was not stored"
kill -0 "$APP_PID" || fail "Tintwise ended"
grep -v "Ctrl+G starts picking" "$STACK/log/app.log" && fail "Tintwise said more"
echo PASS
