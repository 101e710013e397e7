#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Tintwise on a GNOME Wayland desktop: the window on XWayland, the screen read through the
# portal's screen cast. The first start asks (the test answers the dialog and ticks "remember");
# then the magnifier's cells, as the screen shows them, equal the picture around the pointer, the
# readouts and the caption follow it, the arrow keys step the probe point, and a second start
# passes the stored token and shows no dialog.
# usage: live_test.sh <tintwise> <castprobe>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
CASTPROBE=$(readlink -f "$2")
. "$here/helpers.sh"
trap stack_cleanup EXIT

start_desktop 1024x768 x11 portal

token_file="$XDG_STATE_HOME/tintwise/screencast-token"
start_tintwise
# the window shows first, its notice saying why the desktop is about to ask; then the dialog
wait_window
expect_notice
grep -q . "$STACK_LOG/app.log" && fail "Tintwise said: $(cat "$STACK_LOG/app.log")"
answer_share_dialog
stack_wait_file "$token_file"
[ -f "$token_file" ] || fail "no restore token was stored"
[ "$(stat -c %a "$token_file")" = 600 ] || fail "the token file is not private"
first_stamp=$(stat -c %Y.%y "$token_file")

for at in "700 500" "701 500" "900 120" "600 700"; do
    read -r x y <<<"$at"
    pointer_move "$x" "$y"
    wait_caption "Tintwise - $(pattern_rgb "$x" "$y")"
    check_magnifier "$x" "$y"
    check_readout "$(pattern_rgb "$x" "$y")"
done
[ "$(xdotool search --onlyvisible --name '^Tintwise' | head -n1)" = "$WINDOW" ] || fail "window lost"

# the readouts: F1 makes chip 1 current, Ctrl+G holds the colour under the pointer
read -r ox oy < <(client_origin)
pointer_move $((ox + 20)) $((oy + 70)) # chip 1
pointer_command button 272 1
pointer_command button 272 0
pointer_move 800 400
wait_caption "Tintwise - $(pattern_rgb 800 400)"
# the arrow keys step the probe point, not the pointer; moving the pointer drops the offset (the
# keys go in through the X server: mutter's headless keyboard sends nothing to X windows)
xdotool key Right
wait_caption "Tintwise - $(pattern_rgb 801 400)"
xdotool key Down
wait_caption "Tintwise - $(pattern_rgb 801 401)"
check_magnifier 801 401
pointer_move 810 300
wait_caption "Tintwise - $(pattern_rgb 810 300)"
xdotool key ctrl+g
pointer_move 600 600
sleep 0.3
[ "$(caption)" = "Tintwise - $(pattern_rgb 810 300)" ] || fail "the grabbed colour did not hold: $(caption)"
grep -q "#$(pattern_rgb 810 300)" "$STACK/app/palettes.xml" || fail "the grab was not stored"
! grep -rqF "$(cat "$token_file")" "$STACK/app" || fail "the token leaked into the program's folder"

# a second start passes the stored token: no dialog, the cast runs at once, the answer is kept
stop_tintwise
sleep 0.3
started=$(date +%s%N)

start_tintwise
wait_window
pointer_move 650 450
check_magnifier 650 450 # chip 1 holds the colour grabbed before, so the caption stays on it
echo "second start to a live magnifier: $((($(date +%s%N) - started) / 1000000)) ms"
no_dialog_shown
# the portal's answer is stored again (GNOME's portal gives back the same token)
[ "$(stat -c %Y.%y "$token_file")" != "$first_stamp" ] || fail "the newest token was not stored"
grep -Eq '^[A-Za-z0-9_-]+$' "$token_file" || fail "the token file holds '$(cat "$token_file")'"
stop_tintwise
echo PASS
