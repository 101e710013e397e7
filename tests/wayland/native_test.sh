#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Tintwise as a plain Wayland window (no X server at all): the toolkit's own Wayland platform, the
# screen read through the portal's screen cast; the magnifier's framed cell on the screen holds
# the picture under the pointer.
# usage: native_test.sh <tintwise> <castprobe>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
CASTPROBE=$(readlink -f "$2")
. "$here/helpers.sh"
trap stack_cleanup EXIT

start_desktop 1024x768 wayland portal
start_tintwise
answer_share_dialog
for at in "700 500" "701 501" "900 650"; do
    read -r x y <<<"$at"
    pointer_move "$x" "$y"
    for i in $(seq 50); do
        echo "dump $STACK/screen.ppm 1024 768" >&"$PROBE_IN"
        read -r -t 5 REPLY <&"$PROBE_OUT" || fail "castprobe did not answer"
        python3 "$HELPER" hilite "$x" "$y" "$STACK/screen.ppm" 2>"$STACK/hilite.txt" && break
        sleep 0.05
    done
    [ "$i" -lt 50 ] || fail "at $x $y: $(cat "$STACK/hilite.txt")"
done
kill -0 "$APP_PID" || fail "Tintwise ended"
[ ! -s "$STACK_LOG/app.log" ] || fail "Tintwise said: $(cat "$STACK_LOG/app.log")"
echo PASS
