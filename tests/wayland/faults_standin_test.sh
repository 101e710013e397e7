#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Desktops where the screen cannot be read live, on the headless GNOME desktop with a stand-in
# for the portal. Each case has its own true line on stderr, and the magnifier's notice: no
# portal at all, and a portal with neither a screen cast nor a colour picker (weston), where
# Ctrl+G says in the window why nothing was picked; a portal without a screen cast (Ctrl+G then
# picks through the desktop's colour picker into the current chip); a screen cast without the
# pointer as metadata (wlroots); a portal that leaves the bus while its dialog would be up, one
# that cancels at once without a dialog (KDE without its QML modules) and one whose Start fails:
# the desktop could not ask; a user who refuses; a colour picker that fails. The program goes on.
# usage: faults_standin_test.sh <tintwise> <castprobe>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
CASTPROBE=$(readlink -f "$2")
. "$here/helpers.sh"
trap stack_cleanup EXIT

start_desktop 1024x768 x11 noportal

# Starts Tintwise, expects the line and the notice, and checks that the caption does not follow
# the pointer (nothing is read).
one_shot_start() {
    : >"$STACK_LOG/app.log"
    start_tintwise
    wait_window
    wait_log "$1"
    [ "$(grep -c . "$STACK_LOG/app.log")" = 1 ] || fail "Tintwise said more than one line: $(cat "$STACK_LOG/app.log")"
    expect_notice
    sleep 0.3 # the caption trails a change by up to 100 ms
    local before
    before=$(caption)
    pointer_move 700 500
    sleep 0.2
    pointer_move 702 520
    sleep 0.2
    [ "$(caption)" = "$before" ] || fail "the caption follows a pointer that cannot be read"
    kill -0 "$APP_PID" || fail "Tintwise ended"
}
magnifier_shot() { import -window "$WINDOW" -crop 270x125+3+290 -depth 8 rgb:- 2>/dev/null | md5sum; }
# Ctrl+G on a free chip picks nothing, and the magnifier's notice says why.
expect_nothing_picked() {
    local before i
    xdotool key F5
    sleep 0.2
    before=$(magnifier_shot)
    xdotool key ctrl+g
    wait_log "$1"
    for i in $(seq 50); do
        [ "$(magnifier_shot)" != "$before" ] && break
        sleep 0.05
    done
    [ "$(magnifier_shot)" != "$before" ] || fail "Ctrl+G said nothing in the window"
}
no_picker="the desktop offers no colour picker either"

one_shot_start "the desktop has no screen cast (there is no desktop portal); $no_picker (there is no desktop portal), so no colour can be picked from the screen"
expect_nothing_picked "the desktop offers no colour picker"
stop_tintwise

start_fake_portal nothing
one_shot_start "the desktop has no screen cast (the desktop portal has no screen cast); $no_picker (the desktop portal has no colour picker)"
expect_nothing_picked "the desktop offers no colour picker"
stop_tintwise
kill "$FAKE_PID"

start_fake_portal no-screencast
one_shot_start "the desktop has no screen cast (the desktop portal has no screen cast); colours are picked one at a time"
read -r ox oy < <(client_origin)
click_at $((ox + 20)) $((oy + 70)) # chip 1
pointer_move 800 300
xdotool key ctrl+g
wait_caption "Tintwise - 336699"
grep -q "#336699" "$STACK/app/palettes.xml" || fail "the picked colour was not stored"
stop_tintwise
# the one-shot pick of the command line goes through the same picker
[ "$("$STACK/app/tintwise" --pick)" = "#336699" ] || fail "--pick did not print the desktop's pick"
[ "$("$STACK/app/tintwise" --pick --format rgb)" = "rgb(51 102 153)" ] || fail "--pick --format rgb"
kill "$FAKE_PID"

start_fake_portal picker-fails
one_shot_start "the desktop has no screen cast (the desktop portal has no screen cast); colours are picked one at a time"
expect_nothing_picked "the desktop's colour picker failed"
stop_tintwise
kill "$FAKE_PID"

start_fake_portal no-metadata
one_shot_start "the desktop's screen cast does not tell where the pointer is; colours are picked one at a time"
stop_tintwise
kill "$FAKE_PID"

for mode in vanish no-dialog start-fails refuse; do
    case $mode in
    vanish) said="the desktop could not ask whether Tintwise may read the screen (the desktop portal went away)" ;;
    no-dialog) said="the desktop could not ask whether Tintwise may read the screen (the desktop could not show its dialog" ;;
    start-fails) said="the desktop could not ask whether Tintwise may read the screen (the desktop portal could not Start)" ;;
    refuse) said="reading the screen was not allowed; colours are picked one at a time" ;;
    esac
    start_fake_portal "$mode"
    started=$(date +%s%N)
    one_shot_start "$said"
    echo "$mode: to the one-shot mode in $((($(date +%s%N) - started) / 1000000)) ms"
    stop_tintwise
    kill "$FAKE_PID" 2>/dev/null || true
done
echo PASS
