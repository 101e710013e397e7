#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The global grab key of Tintwise.ini grabs and releases the current chip while another program's
# window is active; the options file keeps its section; a key another program holds is reported.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
start_wm
install_app
printf '<Palettes><Palette name="Mine"></Palette></Palettes>' >"$WORK/app/palettes.xml"
printf '[GlobalKeys]\r\nGrab=Ctrl+Alt+G\r\n\r\n' >"$WORK/app/Tintwise.ini"
xsetroot -solid '#20A050'
start_app
xdotool mousemove 700 600
wait_caption "Tintwise - 20A050"

# another program's window is the active one
xmessage -geometry +600+500 "another program" >/dev/null 2>&1 &
OTHER_PID=$!
for i in $(seq 100); do
    other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n1 || true)
    [ -n "$other" ] && break
    sleep 0.05
done
[ -n "$other" ] || fail "no other window"
xdotool windowactivate --sync "$other"
sleep 0.2
[ "$(xdotool getactivewindow)" = "$other" ] || fail "the other window is not active"

xdotool mousemove 900 700
xdotool key ctrl+alt+g
for i in $(seq 50); do grep -q '#20A050' "$WORK/app/palettes.xml" && break; sleep 0.05; done
[ "$(cat "$WORK/app/palettes.xml")" = '<Palettes><Palette name="Mine"><Color COLOR="#20A050"></Color></Palette></Palettes>' ] \
    || fail "the key did not grab: $(cat "$WORK/app/palettes.xml")"
[ "$(xdotool getactivewindow)" = "$other" ] || fail "the key changed the active window"
xdotool key ctrl+alt+g
for i in $(seq 50); do grep -q '#20A050' "$WORK/app/palettes.xml" || break; sleep 0.05; done
[ "$(cat "$WORK/app/palettes.xml")" = '<Palettes><Palette name="Mine"></Palette></Palettes>' ] \
    || fail "the second press did not release: $(cat "$WORK/app/palettes.xml")"

# a second Tintwise with the same key: the first holds it, the second says so
mkdir "$WORK/second"
cp "$WORK/app/tintwise" "$WORK/app/palettes.xml" "$WORK/app/Tintwise.ini" "$WORK/second/"
(cd "$WORK/second" && exec ./tintwise) >"$WORK/second.log" 2>&1 &
SECOND_PID=$!
box=
for i in $(seq 100); do
    box=$(xdotool search --name '^Tintwise$' 2>/dev/null | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.05
done
[ -n "$box" ] || fail "the second Tintwise did not say that the key is taken"
kill "$SECOND_PID"

# closing writes the options and keeps the key's section as it was
close_app_alt_f4
grep -q '^Grab=Ctrl+Alt+G' "$WORK/app/Tintwise.ini" || fail "the key's section was lost: $(cat "$WORK/app/Tintwise.ini")"
grep -q '^Width=' "$WORK/app/Tintwise.ini" || fail "the options were not written"
kill "$OTHER_PID" 2>/dev/null || true
echo PASS
