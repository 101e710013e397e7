#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Two monitors side by side through the portal: the pointer comes from the stream that holds it,
# at its monitor's place; the first monitor's pixels reach up to the seam, and what no monitor
# shows is off the screen.
# usage: monitors_test.sh <castprobe>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
CASTPROBE=$(readlink -f "$1")
. "$here/helpers.sh"
trap stack_cleanup EXIT

start_desktop 1024x768 wayland portal 640x480
spawn_io CAST "$CASTPROBE" portal
answer_share_dialog_both
answer=
for i in $(seq 100); do
    # a read that times out keeps what it read: a loaded machine may stop it inside the line
    if read -r -t 0.1 part <&"$CAST_OUT"; then
        answer+=$part
        break
    fi
    answer+=$part
    pointer_move $((i % 7)) 0 # a change on the screen, for mutter to send a frame
done
[ "$answer" = ready ] || fail "castprobe: $answer"
cast() { echo "$*" >&"$CAST_IN"; read -r -t 5 REPLY <&"$CAST_OUT" || fail "castprobe did not answer"; }

# Moves the pointer (to X Y of the first monitor, then by DX DY) and waits until the cast's probe
# is at the place given. The moves are sent again now and then, from X Y: on a loaded machine one
# may be lost, or come with no frame for the cast to tell.
pointer_on() {
    local i
    for i in $(seq 100); do
        if [ $((i % 25)) -eq 1 ]; then
            pointer_move "$1" "$2"
            pointer_command rel "$3" "$4"
        fi
        cast probe 1 1
        local at=$REPLY
        cast
        [ "$at" = "$5 $6" ] && return 0
        sleep 0.02
    done
    fail "the probe is at $at, not $5 $6"
}
pointer_on 1000 200 124 0 1124 200 # onto the second monitor, right of the first
pointer_on 500 300 0 0 500 300
pointer_on 1000 400 663 79 1663 479 # the second monitor's far corner

# across the seam: two of the picture, two of the second monitor; below the second monitor, none
# (the second monitor shows nothing that changes, and this mutter may send no frame of it at all:
# its pixels are not looked at, CopyBlock's unit test covers them)
cast read 1022 300 2 1
[ "$REPLY" = "$(pattern_block 1022 300 2 1)" ] || fail "the first monitor's side of the seam reads $REPLY"
cast read 1100 500 2 1
[ "$REPLY" = "off off" ] || fail "below the second monitor reads $REPLY"
cast read 1000 700 2 1
[ "$REPLY" = "$(pattern_block 1000 700 2 1)" ] || fail "the first monitor below the second's height reads $REPLY"
echo PASS
