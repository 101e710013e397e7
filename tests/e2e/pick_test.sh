#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# tintwise --pick on a real X server: a click prints the pixel in the chosen form and exits 0;
# Esc or the right button print nothing and exit 1.
. "$(dirname "$0")/lib.sh"
start_x 800x600x24
install_app
app="$WORK/app/tintwise"
xsetroot -solid '#2E8B57'

# Starts a pick in the background; its output and exit code land in $WORK/pick.out and .rc.
start_pick() {
    rm -f "$WORK/pick.out" "$WORK/pick.rc"
    ( set +e; "$app" --pick "$@" >"$WORK/pick.out" 2>"$WORK/pick.err"; echo $? >"$WORK/pick.rc" ) &
}
# Does what the user does ("$@" to xdotool) until the pick ends: input sent before the program
# has grabbed the pointer goes elsewhere, and a second click or Esc after the first changes nothing.
until_pick_ends() {
    local i
    for i in $(seq 60); do
        xdotool "$@"
        sleep 0.1
        [ -s "$WORK/pick.rc" ] && return 0
    done
    fail "the pick did not end: $(cat "$WORK/pick.err")"
}

start_pick
until_pick_ends mousemove 300 200 click 1
[ "$(cat "$WORK/pick.rc")" = 0 ] || fail "a click exited with $(cat "$WORK/pick.rc"): $(cat "$WORK/pick.err")"
[ "$(cat "$WORK/pick.out")" = "#2E8B57" ] || fail "a click printed '$(cat "$WORK/pick.out")'"

for format in "rgb:rgb(46 139 87)" "oklch:oklch(56.85% 0.11871 154.95)" "0x:0x2E8B57" "channels:46, 139, 87"; do
    start_pick --format "${format%%:*}"
    until_pick_ends mousemove 310 220 click 1
    [ "$(cat "$WORK/pick.out")" = "${format#*:}" ] || fail "--format ${format%%:*} printed '$(cat "$WORK/pick.out")'"
done

# the pixel under the pointer, not the colour of the whole screen: a window of another colour
xsetroot -solid '#FFFFFF'
start_pick --format hex
until_pick_ends mousemove 5 5 click 1
[ "$(cat "$WORK/pick.out")" = "FFFFFF" ] || fail "after the root changed: '$(cat "$WORK/pick.out")'"

start_pick
until_pick_ends key Escape
[ "$(cat "$WORK/pick.rc")" = 1 ] || fail "Esc exited with $(cat "$WORK/pick.rc")"
[ ! -s "$WORK/pick.out" ] || fail "Esc printed '$(cat "$WORK/pick.out")'"

start_pick
until_pick_ends click 3
[ "$(cat "$WORK/pick.rc")" = 1 ] && [ ! -s "$WORK/pick.out" ] || fail "the right button did not cancel"

# after a pick the pointer is free again: another program can grab it
start_pick
until_pick_ends click 1
start_pick
until_pick_ends click 1
[ "$(cat "$WORK/pick.rc")" = 0 ] || fail "a second pick could not grab: $(cat "$WORK/pick.err")"

# under Wayland the X server sees X windows only: the desktop's picker is asked instead, and
# without one the pick fails with its reason (the Wayland tests pick through a stand-in portal)
set +e
err=$(WAYLAND_DISPLAY=wayland-0 DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus "$app" --pick 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" = 1 ] && grep -q "cannot pick a colour" <<<"$err" || fail "under Wayland: exit $rc, '$err'"
echo PASS
