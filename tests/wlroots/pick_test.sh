#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# tintwise --pick on a headless sway: the click's colour is printed and Escape exits 1 with
# nothing printed; on an output at scale 2 the pick is the device pixel under the pointer; with
# two outputs the second one's pixels are picked, and an output plugged in while picking ends it
# with exit code 1.
# usage: pick_test.sh <tintwise> <wlrinput>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sway.sh"
sway_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
WLRINPUT=$(readlink -f "$2")
trap sway_cleanup EXIT
mkdir -p "$STACK/app"
cp "$TINTWISE" "$STACK/app/"

start_pick() {
    "$STACK/app/tintwise" --pick "$@" >"$STACK/pick.out" 2>"$STACK/log/pick.log" &
    PICK_PID=$!
    SWAY_PIDS+=("$PICK_PID")
}
# Does `action` until the picker has ended (what comes before its overlay shows reaches only the
# background); PICK_RC is its exit code.
until_ended() {
    local i
    for i in $(seq 100); do
        "$@"
        sleep 0.02
        if ! kill -0 "$PICK_PID" 2>/dev/null; then
            PICK_RC=0
            wait "$PICK_PID" || PICK_RC=$?
            return 0
        fi
    done
    fail "the picker did not end"
}
click_at() { move "$1" "$2" && click; }

sway_start 1024 768
start_pick
until_ended click_at 300 200
[ "$PICK_RC" = 0 ] || fail "--pick exited $PICK_RC: $(cat "$STACK/log/pick.log")"
[ "$(cat "$STACK/pick.out")" = "#$(pattern_rgb 300 200)" ] || fail "--pick printed '$(cat "$STACK/pick.out")'"
start_pick --format rgb
until_ended click_at 700 500
[ "$(cat "$STACK/pick.out")" = "rgb(33 244 188)" ] || fail "--pick --format rgb printed '$(cat "$STACK/pick.out")'"
start_pick
until_ended key Escape
[ "$PICK_RC" = 1 ] || fail "Escape gave exit code $PICK_RC"
[ ! -s "$STACK/pick.out" ] || fail "Escape printed '$(cat "$STACK/pick.out")'"
sway_cleanup

# scale 2: the pointer at 300.5, 200.5 of the layout is over device pixel 601, 401
sway_start 2048 1536 2
start_pick
until_ended click_at 601 401
[ "$(cat "$STACK/pick.out")" = "#$(pattern_rgb 601 401)" ] || fail "at scale 2 --pick printed '$(cat "$STACK/pick.out")'"
sway_cleanup

# two outputs side by side; a third plugged in while picking ends it
sway_start 1024 768 1 2
start_pick
until_ended click_at 1500 300
[ "$(cat "$STACK/pick.out")" = "#$(pattern_rgb 1500 300)" ] || fail "on the second output --pick printed '$(cat "$STACK/pick.out")'"
start_pick
move 1200 600
for i in $(seq 100); do # the overlay is up once the picker has the keyboard: it got a move
    grep -q . "$STACK/log/pick.log" && break
    [ "$i" -gt 25 ] && break
    sleep 0.02
done
swaymsg create_output >/dev/null
until_ended true
[ "$PICK_RC" = 1 ] || fail "a new output left the picker with exit code $PICK_RC"
grep -q "the screens changed" "$STACK/log/pick.log" || fail "the picker said: $(cat "$STACK/log/pick.log")"
echo PASS
