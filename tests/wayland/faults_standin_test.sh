#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Desktops where the screen cannot be read live, on the headless GNOME desktop with a stand-in
# for the portal: no portal at all, a portal without a screen cast (Ctrl+G then picks through
# the desktop's colour picker into the current chip), a screen cast without the pointer as
# metadata, and a portal that leaves the bus while its dialog would be up. Each gives one line on
# stderr and the magnifier's notice, and the program goes on.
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

one_shot_start "live reading is not available (there is no desktop portal)"
stop_tintwise

start_fake_portal no-screencast
one_shot_start "live reading is not available (the desktop portal has no screen cast)"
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

start_fake_portal no-metadata
one_shot_start "does not tell where the pointer is"
stop_tintwise
kill "$FAKE_PID"

start_fake_portal vanish
started=$(date +%s%N)
one_shot_start "the desktop portal went away"
echo "portal gone to one-shot: $((($(date +%s%N) - started) / 1000000)) ms"
stop_tintwise
echo PASS
