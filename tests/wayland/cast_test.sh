#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The screen cast's stream read as Tintwise reads it: blocks around the pointer equal the picture
# under it, the pointer comes from the buffers' metadata, motion wakes the descriptor, and the
# probe point the arrow keys move goes back onto the pointer when the pointer moves.
# usage: cast_test.sh <castprobe>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
PROBE=$(readlink -f "$1")
. "$here/helpers.sh"
trap stack_cleanup EXIT

stack_start 1024x768 wayland noportal
start_pattern 1024 768
start_pointer
spawn_io PROBE "$PROBE" node "$CAST_NODE"
read -r -t 10 answer <&"$PROBE_OUT" || fail "castprobe gave no answer"
[ "$answer" = ready ] || fail "castprobe: $answer "

probe() { echo "$*" >&"$PROBE_IN"; }
probe_line() { read -r -t 5 REPLY <&"$PROBE_OUT" || fail "castprobe did not answer"; }

# Moves the pointer and waits until the probe sees it there; BLOCK is the 5 x 3 block around it.
# The move is sent again now and then: on a loaded machine the first may reach a remote-desktop
# session that does not take input yet.
pointer_to() {
    local i
    for i in $(seq 100); do
        [ $((i % 25)) -eq 1 ] && pointer_move "$1" "$2"
        probe probe 5 3
        probe_line
        local at=$REPLY
        probe_line
        BLOCK=$REPLY
        [ "$at" = "$1 $2" ] && return 0
        sleep 0.02
    done
    fail "the probe is at $at, not at $1 $2"
}

for at in "300 200" "301 200" "700 500" "1023 767" "0 0" "256 512"; do
    read -r x y <<<"$at"
    pointer_to "$x" "$y"
    [ "$BLOCK" = "$(pattern_block $((x - 2)) $((y - 1)) 5 3)" ] || fail "block at $x $y is '$BLOCK'"
done

# motion wakes the descriptor; rest does not
pointer_to 400 300
probe wait-motion 300
probe_line
[ "$REPLY" = none ] || fail "a resting pointer reported motion"
( sleep 0.1; pointer_move 410 300 ) &
probe wait-motion 3000
probe_line
[ "$REPLY" = motion ] || fail "motion was not reported"
wait $!

# the arrow keys' probe point: moved, kept within the screen, and dropped when the pointer moves
pointer_to 500 400
probe move 501 400
probe_line
probe probe 1 1
probe_line
[ "$REPLY" = "501 400" ] || fail "the probe did not step: $REPLY"
probe_line
[ "$REPLY" = "$(pattern_block 501 400 1 1)" ] || fail "the probe read $REPLY"
probe move 2000 -5
probe_line
probe probe 1 1
probe_line
[ "$REPLY" = "1023 0" ] || fail "the probe left the screen: $REPLY"
probe_line
pointer_to 520 410
echo PASS
