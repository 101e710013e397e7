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
        echo "dump $STACK_LOG/screen.ppm $PATTERN_W $PATTERN_H" >&"$PROBE_IN" 2>/dev/null || true
        read -r -t 2 f <&"$PROBE_OUT" || true
    elif [ "${STACK_COMPOSITOR:-}" = kwin ]; then
        python3 "$HELPER" kwin-shot 0 0 "$PATTERN_W" "$PATTERN_H" "$STACK_LOG/screen.ppm" 2>/dev/null || true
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
start_tintwise() { start_copied_tintwise "$STACK_LOG/app.log" STACK_PIDS "$@"; }

click_at() {
    pointer_move "$1" "$2"
    pointer_command button 272 1
    pointer_command button 272 0
}
# The portal's "Screen Share" dialog: centred (on the screen, or below GNOME Shell's top bar), or
# beside the Tintwise window it belongs to. wait_share_dialog finds it (DIALOG_X, DIALOG_Y: its
# middle) once the Tintwise window is known;
# the answers pick the monitor in its list until its Share button wakes, and press Share
# ("Remember this selection" is ticked already). Its title bar runs 128 pixels above its middle.
dialog_at() { echo $((${DIALOG_X:-$((PATTERN_W / 2))} + $1)) $((${DIALOG_Y:-$((PATTERN_H / 2))} + $2)); }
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
# The same dialog's Cancel, until it goes. A person takes a moment to read it first.
refuse_share_dialog() {
    wait_share_dialog
    sleep 1
    local i
    for i in $(seq 50); do
        click_at $(dialog_at -210 -128)
        sleep 0.1
        [ "$(screen_block $(dialog_at 0 -128) 1 1)" = "$(pattern_rgb $(dialog_at 0 -128))" ] && return 0
    done
    fail "the dialog could not be cancelled"
}
# The middle of a dialog on the screen, the Tintwise window (when known) left out; "none".
find_dialog() {
    local skip=()
    if [ "${NATIVE:-}" = 1 ] && native_window >/dev/null; then
        skip=($NATIVE_FRAME)
    elif [ -n "${WINDOW:-}" ]; then
        local ox oy w h
        read -r ox oy < <(client_origin)
        read -r w h < <(xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
        # with the frame the window manager draws around it
        skip=($((ox - 3)) $((oy - 45)) $((w + 6)) $((h + 48)))
    fi
    echo "dump $STACK/dialog.ppm $PATTERN_W $PATTERN_H" >&"$PROBE_IN"
    read -r -t 5 REPLY <&"$PROBE_OUT" || fail "castprobe did not answer"
    python3 "$HELPER" dialog "$STACK/dialog.ppm" "${skip[@]}"
}
wait_share_dialog() {
    local i at under
    if [ -z "${WINDOW:-}" ] && [ "${NATIVE:-}" != 1 ]; then
        # no window of ours that the tests can leave out: it is centred on the screen
        under=$(pattern_rgb $(dialog_at 0 -128))
        for i in $(seq 250); do
            if [ "$(screen_block $(dialog_at 0 -128) 1 1)" != "$under" ]; then
                sleep 0.3 # the shell's opening of it
                return 0
            fi
            sleep 0.02
        done
        fail "no screen share dialog appeared"
    fi
    for i in $(seq 100); do
        at=$(find_dialog)
        if [ "$at" != none ]; then
            read -r DIALOG_X DIALOG_Y <<<"$at"
            sleep 0.3 # its contents
            return 0
        fi
        sleep 0.05
    done
    fail "no screen share dialog appeared"
}
no_dialog_shown() {
    [ "$(find_dialog)" = none ] || fail "a dialog showed"
}

# Waits for the Tintwise window: on the X display (WINDOW is its id), or, with NATIVE=1, a
# Wayland window the shell's test helper lists (NATIVE_FRAME is its frame: x y w h).
wait_window() {
    local i
    WINDOW=
    NATIVE_FRAME=
    for i in $(seq 250); do
        if [ "${NATIVE:-}" = 1 ]; then
            native_window >/dev/null && return 0
        else
            WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
            [ -n "$WINDOW" ] && return 0
        fi
        sleep 0.02
    done
    fail "no Tintwise window appeared"
}
# The Tintwise window as the shell's test helper sees it: "above|not-above x y w h title".
native_window() {
    local line
    line=$(python3 -c '
import sys, dbus
helper = dbus.SessionBus().get_object("org.tintwise.TestHelper", "/org/tintwise/TestHelper")
for title, above, x, y, w, h in helper.Windows(dbus_interface="org.tintwise.TestHelper"):
    if title.startswith("Tintwise"):
        print("above" if above else "not-above", x, y, w, h, title)
        sys.exit(0)
sys.exit(1)' 2>/dev/null) || return 1
    NATIVE_FRAME=$(echo "$line" | cut -d' ' -f2-5)
    echo "$line"
}
caption() {
    if [ "${NATIVE:-}" = 1 ]; then
        native_window | cut -d' ' -f6-
    else
        xdotool getwindowname "$WINDOW"
    fi
}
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
# The window's client area on the screen. A Wayland window draws the toolkit's own frame: 3
# pixels at the left and a title bar 30 high above the client area (Qt 6.4's decorations).
client_origin() {
    if [ "${NATIVE:-}" = 1 ]; then
        native_window >/dev/null || fail "the Tintwise window went"
        local x y
        read -r x y _ <<<"$NATIVE_FRAME"
        echo $((x + 3)) $((y + 30))
        return
    fi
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
    local i c= ox oy
    for i in $(seq 50); do
        if [ "${NATIVE:-}" = 1 ]; then
            read -r ox oy < <(client_origin)
            c=$(screen_block $((ox + 4)) $((oy + 291)) 1 1)
        else
            c=$(import -window "$WINDOW" -crop 1x1+4+291 -depth 8 txt:- 2>/dev/null | awk 'NR==2 {print substr($3, 2, 6)}')
        fi
        [ "$c" = C0C0C0 ] && return 0
        sleep 0.05
    done
    fail "the magnifier shows no notice (a cell reads $c)"
}

# the magnifier as the screen shows it: cell (i, j) of 10 x 10 pixels at (3, 290) of the client
# area holds the picture at pointer + (i - 13, j - 6)
check_magnifier() {
    local px=$1 py=$2 ox oy i
    # what the window shows reaches the screen cast a frame or two after the caption
    for i in $(seq 50); do
        read -r ox oy < <(client_origin)
        screen_block $((ox + 3)) $((oy + 290)) 270 125 | python3 "$HELPER" cells "$px" "$py" 270 10 13 6 \
            2>"$STACK/cells.txt" && return 0
        sleep 0.05
    done
    fail "magnifier cells differ from the picture around $px $py: $(cat "$STACK/cells.txt")"
}

# the readouts as the screen shows them: the colour box beside the hexadecimal fields
check_readout() {
    local want=$1 ox oy i got=
    for i in $(seq 50); do
        read -r ox oy < <(client_origin)
        got=$(screen_block $((ox + 130)) $((oy + 175)) 1 1)
        [ "$got" = "$want" ] && return 0
        sleep 0.05
    done
    fail "the colour box shows $got, not $want"
}

# CPU ticks (hundredths of a second) a process has used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Waits for a line on Tintwise's stderr, 5 s or the seconds given.
wait_log() {
    local i
    for i in $(seq $((${2:-5} * 20))); do
        grep -qF "$1" "$STACK_LOG/app.log" && return 0
        sleep 0.05
    done
    fail "Tintwise did not say '$1'"
}
