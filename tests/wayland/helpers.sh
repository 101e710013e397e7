# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# Helpers of the tests on the headless desktop: the pattern picture, the pointer, what a block of
# the pattern holds. Sourced after stack.sh.
HELPER=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/desktop.py

fail() {
    echo "FAIL: $*" >&2
    local f
    for f in "$STACK_LOG"/*.log; do
        echo "--- $(basename "$f")" >&2
        tail -n 15 "$f" >&2
    done
    exit 1
}

# Starts a command whose stdin and stdout are pipes of this shell: <name>_IN is written to,
# <name>_OUT read from. usage: spawn_io <name> command...
spawn_io() {
    local name=$1
    shift
    mkfifo "$STACK/$name.in" "$STACK/$name.out"
    "$@" <"$STACK/$name.in" >"$STACK/$name.out" 2>"$STACK_LOG/$name.log" &
    STACK_PIDS+=("$!")
    eval "exec {${name}_IN}>\"$STACK/$name.in\" {${name}_OUT}<\"$STACK/$name.out\""
}

# The fullscreen picture whose colours encode their own position.
start_pattern() {
    spawn_io PATTERN env GDK_BACKEND=wayland python3 "$HELPER" pattern "$1" "$2"
    local answer
    read -r -t 20 answer <&"$PATTERN_OUT" || fail "the pattern window did not show"
    [ "$answer" = shown ] || fail "pattern: $answer"
    sleep 0.5 # its first frame
}

# A remote-desktop session of mutter that moves the pointer; CAST_NODE is its stream's node.
start_pointer() {
    spawn_io POINTER python3 "$HELPER" pointer
    local answer
    read -r -t 10 answer <&"$POINTER_OUT" || fail "no remote-desktop session"
    [ "${answer%% *}" = node ] || fail "pointer: $answer"
    CAST_NODE=${answer#node }
}

pointer_command() {
    echo "$*" >&"$POINTER_IN"
    local answer
    read -r -t 5 answer <&"$POINTER_OUT" || fail "the pointer helper did not answer"
}
pointer_move() { pointer_command move "$1" "$2"; }

# The pattern's w x h block at (l, t) as castprobe prints it: RRGGBB words, "off" off the screen
# (the screen is PATTERN_W x PATTERN_H).
PATTERN_W=1024
PATTERN_H=768
pattern_block() {
    python3 - "$@" "$PATTERN_W" "$PATTERN_H" <<'PY'
import sys
l, t, w, h, sw, sh = map(int, sys.argv[1:7])
out = []
for y in range(t, t + h):
    for x in range(l, l + w):
        if 0 <= x < sw and 0 <= y < sh:
            out.append("%02X%02X%02X" % (((x >> 8) << 4) | (y >> 8), y & 255, x & 255))
        else:
            out.append("off")
print(" ".join(out))
PY
}
