#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The real portal's faults on the headless GNOME desktop: a refused dialog leaves Tintwise
# picking one colour at a time, with a line saying so; a stored token the portal does not know
# (or refuses) brings the dialog back and is replaced; PipeWire going away while Tintwise reads leaves it
# running in the one-shot mode, without spinning; the compositor going away ends it cleanly.
# usage: faults_portal_test.sh <tintwise> <castprobe>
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
wait_window
refuse_share_dialog
wait_log "reading the screen was not allowed; colours are picked one at a time"
expect_notice
[ ! -e "$token_file" ] || fail "a refusal stored a token"
stop_tintwise

# a token the portal refuses (it wants a UUID), then one it does not know: each brings the
# dialog back, and the new grant's token replaces it
mkdir -p -m 700 "$(dirname "$token_file")"
for old in 0bad-token-of-another-desktop 0badbad0-1111-4222-8333-444455556666; do
    echo "$old" >"$token_file"
    start_tintwise
    wait_window
    answer_share_dialog
    pointer_move 700 500
    wait_caption "Tintwise - $(pattern_rgb 700 500)"
    ! grep -q 0bad "$token_file" || fail "the old token $old was kept"
    stop_tintwise
done
: >"$STACK_LOG/app.log"
start_tintwise
wait_window
pointer_move 701 500
wait_caption "Tintwise - $(pattern_rgb 701 500)"

# PipeWire goes away under the running cast
kill "$PIPEWIRE_PID"
wait_log "colours are picked one at a time from now on"
expect_notice
before=$(cpu_ticks "$APP_PID")
sleep 2
used=$(($(cpu_ticks "$APP_PID") - before))
[ "$used" -lt 20 ] || fail "Tintwise used $used ticks in 2 s after the cast ended"
kill -0 "$APP_PID" || fail "Tintwise ended with the cast"

# the compositor goes away, and XWayland with it: the program ends with the toolkit's message,
# not a crash
kill "$MUTTER_PID"
rc=0
timeout 10 tail --pid="$APP_PID" -f /dev/null || fail "Tintwise outlived its display"
wait "$APP_PID" || rc=$?
[ "$rc" -ge 1 ] && [ "$rc" -lt 128 ] || fail "Tintwise ended with $rc when the display went"
echo "the display went: exit code $rc, $(tail -n 1 "$STACK_LOG/app.log")"
echo PASS
