# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# Helpers of the tests on the headless desktop: the pattern picture, the pointer, what a block of
# the pattern holds. Sourced after stack.sh.
HELPER=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/desktop.py

fail() {
    echo "FAIL: $*" >&2
    local f
    # what the screen showed, and the logs, stay for a look after the test
    if [ -n "${PROBE_IN:-}" ]; then
        echo "dump $STACK_LOG/screen.ppm 1024 768" >&"$PROBE_IN" 2>/dev/null || true
        read -r -t 2 f <&"$PROBE_OUT" || true
    fi
    local keep
    keep=$(mktemp -d /tmp/tintwise-wayland-failed.XXXXXX) && cp -r "$STACK_LOG/." "$keep/" && echo "logs and screen: $keep" >&2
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
    rm -f "$STACK/$name.in" "$STACK/$name.out"
    mkfifo "$STACK/$name.in" "$STACK/$name.out"
    "$@" <"$STACK/$name.in" >"$STACK/$name.out" 2>"$STACK_LOG/$name.log" &
    STACK_PIDS+=("$!")
    eval "exec {${name}_IN}>\"$STACK/$name.in\" {${name}_OUT}<\"$STACK/$name.out\""
}

# The desktop most tests need: the stack (stack_start's arguments), a picture filling the screen,
# the pointer's driver and the probe that reads the screen back.
start_desktop() {
    stack_start "$@"
    start_pattern "${1%x*}" "${1#*x}"
    start_pointer
    start_screen_probe
}

# The fullscreen picture whose colours encode their own position.
start_pattern() {
    PATTERN_W=$1
    PATTERN_H=$2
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

# castprobe on the pointer session's stream: what the screen shows, cursor left out.
start_screen_probe() {
    spawn_io PROBE "$CASTPROBE" node "$CAST_NODE"
    local answer= part= i
    # mutter records a frame when the screen changes: the pointer's moves make it change; a read
    # that times out keeps what it read (a loaded machine may stop it inside the line)
    for i in $(seq 100); do
        if read -r -t 0.1 part <&"$PROBE_OUT"; then
            answer+=$part
            break
        fi
        answer+=$part
        pointer_move $((i % 7)) 0
    done
    [ "$answer" = ready ] || fail "castprobe: $answer"
}
# The screen's w x h block at (l, t), as pattern_block prints it.
screen_block() {
    echo "read $*" >&"$PROBE_IN"
    read -r -t 5 REPLY <&"$PROBE_OUT" || fail "castprobe did not answer"
    echo "$REPLY"
}

# Tintwise, copied with its palettes into a folder of its own; APP_PID is its id.
start_tintwise() {
    mkdir -p "$STACK/app"
    [ -x "$STACK/app/tintwise" ] || cp "$TINTWISE" "$(dirname "$TINTWISE")/palettes.xml" "$STACK/app/"
    (cd "$STACK/app" && exec ./tintwise "$@") >>"$STACK_LOG/app.log" 2>&1 &
    APP_PID=$!
    STACK_PIDS+=("$APP_PID")
}
stop_tintwise() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
}

click_at() {
    pointer_move "$1" "$2"
    pointer_command button 272 1
    pointer_command button 272 0
}
# The portal's "Screen Share" dialog, centred on the screen: waits for it, picks the monitor in
# its list until its Share button wakes, and presses Share ("Remember this selection" is ticked
# already). Its title bar runs 128 pixels above the screen's middle.
dialog_at() { echo $((PATTERN_W / 2 + $1)) $((PATTERN_H / 2 + $2)); }
answer_share_dialog() {
    wait_share_dialog
    local i idle
    idle=$(screen_block $(dialog_at 180 -136) 1 1) # the Share button while nothing is picked
    for i in $(seq 50); do
        click_at $(dialog_at -112 26)
        sleep 0.1
        [ "$(screen_block $(dialog_at 180 -136) 1 1)" != "$idle" ] && break
    done
    [ "$(screen_block $(dialog_at 180 -136) 1 1)" != "$idle" ] || fail "the dialog's monitor could not be picked"
    click_at $(dialog_at 212 -128)
}
# The same dialog with two monitors listed: picks both, then Share.
answer_share_dialog_both() {
    wait_share_dialog
    local i idle
    idle=$(screen_block $(dialog_at 180 -136) 1 1)
    for i in $(seq 50); do
        click_at $(dialog_at -112 26)
        sleep 0.1
        [ "$(screen_block $(dialog_at 180 -136) 1 1)" != "$idle" ] && break
    done
    [ "$(screen_block $(dialog_at 180 -136) 1 1)" != "$idle" ] || fail "the dialog's first monitor could not be picked"
    click_at $(dialog_at -112 81)
    sleep 0.2
    click_at $(dialog_at 212 -128)
}
# The same dialog's Cancel, until it goes.
refuse_share_dialog() {
    wait_share_dialog
    local i
    for i in $(seq 50); do
        click_at $(dialog_at -210 -128)
        sleep 0.1
        [ "$(screen_block $(dialog_at 0 -128) 1 1)" = "$(pattern_rgb $(dialog_at 0 -128))" ] && return 0
    done
    fail "the dialog could not be cancelled"
}
wait_share_dialog() {
    local i under
    under=$(pattern_rgb $(dialog_at 0 -128))
    for i in $(seq 250); do
        [ "$(screen_block $(dialog_at 0 -128) 1 1)" != "$under" ] && return 0
        sleep 0.02
    done
    fail "no screen share dialog appeared"
}

# Waits for the Tintwise window on the X display; WINDOW is its id.
wait_window() {
    local i
    WINDOW=
    for i in $(seq 250); do
        WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && return 0
        sleep 0.02
    done
    fail "no Tintwise window appeared"
}
caption() { xdotool getwindowname "$WINDOW"; }
wait_caption() {
    local want=$1 i got=
    for i in $(seq 150); do
        got=$(caption)
        [ "$got" = "$want" ] && return 0
        sleep 0.02
    done
    fail "caption is '$got', expected '$want'"
}
# The picture's colour at (x, y) as RRGGBB.
pattern_rgb() { printf '%02X%02X%02X' $(((($1 >> 8) << 4) | ($2 >> 8))) $(($2 & 255)) $(($1 & 255)); }
client_origin() {
    xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The stand-in portal of fakeportal.py in the given mode; FAKE_PID is its id.
start_fake_portal() {
    local name
    name=FAKE$(echo "$1" | tr -d -)
    spawn_io "$name" python3 "$(dirname "$HELPER")/fakeportal.py" "$1"
    FAKE_PID=${STACK_PIDS[-1]}
    local answer
    eval "read -r -t 10 answer <&\"\$${name}_OUT\"" || fail "the stand-in portal did not start"
}

# The window shows the magnifier's notice instead of cells: silver where the cells would be, in
# the window's own pixels as the X server holds them.
expect_notice() {
    local i c=
    for i in $(seq 50); do
        c=$(import -window "$WINDOW" -crop 1x1+4+291 -depth 8 txt:- 2>/dev/null | awk 'NR==2 {print substr($3, 2, 6)}')
        [ "$c" = C0C0C0 ] && return 0
        sleep 0.05
    done
    fail "the magnifier shows no notice (a cell reads $c)"
}

# CPU ticks (hundredths of a second) a process has used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Waits for a line on Tintwise's stderr.
wait_log() {
    local i
    for i in $(seq 100); do
        grep -qF "$1" "$STACK_LOG/app.log" && return 0
        sleep 0.05
    done
    fail "Tintwise did not say '$1'"
}
