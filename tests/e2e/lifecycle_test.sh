#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# How the real program starts and ends: stored sizes it cannot show still give a mapped window,
# the signals of a logout or a kill close it as Alt+F4 does, a lost X connection is told once and
# ends the program with code 1 after the options are written, and so does (untold) a lost server.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
start_wm
ini="$WORK/app/Tintwise.ini"
install_app

# Waits for the program to end; its exit code goes to $status.
wait_end() {
    local i
    for i in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$APP_PID" 2>/dev/null && fail "$1: the program did not end"
    status=0
    wait "$APP_PID" || status=$?
    APP_PID=
}
map_state() { xwininfo -id "$WINDOW" | awk '/Map State:/ {print $3}'; }

for size in "Width=284 Height=0" "Width=284 Height=28" "Width=284 Height=-40" "Width=100000 Height=100000"; do
    read -r w h <<<"$size"
    printf '[Options]\r\nX=10\r\nY=10\r\n%s\r\n%s\r\n' "$w" "$h" >"$ini"
    start_app
    [ "$(map_state)" = "IsViewable" ] || fail "$size: the window is not mapped"
    ch=$(xwininfo -id "$WINDOW" | awk '/^  Height:/ {print $2}')
    cw=$(xwininfo -id "$WINDOW" | awk '/^  Width:/ {print $2}')
    [ "$ch" -ge 1 ] && [ "$ch" -le 768 ] && [ "$cw" -le 1024 ] || fail "$size: the client is ${cw}x$ch"
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status")
    [ "$rss" -lt 200000 ] || fail "$size: $rss kB resident"
    kill -TERM "$APP_PID"
    wait_end "$size"
done

# each of the signals writes the options file and ends the program as a close does
for signal in TERM INT HUP; do
    : >"$ini" # an empty file keeps the copy portable: the options are written beside it
    start_app
    kill -"$signal" "$APP_PID"
    wait_end "SIG$signal"
    [ "$status" -eq 0 ] || fail "SIG$signal: exit code $status"
    grep -q $'^Height=463\r$' "$ini" || fail "SIG$signal: Tintwise.ini not written"
done

# The X server drops the program's own screen connection: one message, no busy loop, code 1 and
# the options written. That connection is a client near the toolkit's (the window's owner), and
# its resources are numbered from its base plus one. The server hands out the lowest free client
# number, so a passing xdotool may put it after the toolkit's or, when one ended in between,
# before it; the window manager's client is never tried.
: >"$ini" # an empty file keeps the copy portable: the options are written beside it
start_app
sleep 0.3
message_box() { xdotool search --onlyvisible --name '^Tintwise$' 2>/dev/null | grep -v "^$WINDOW\$" | head -n1 || true; }
wm_client=$(( $(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}') >> 21 ))
box=
for offset in 1 2 3 4 5 6 -1 -2 -3 -4 -5 -6; do
    client=$(( (WINDOW >> 21) + offset ))
    [ "$client" -ge 1 ] && [ "$client" -ne "$wm_client" ] || continue
    for n in 1 2 3 4 5 6 7 8; do
        xkill -id $(( (client << 21) | n )) >/dev/null 2>&1 && break
    done
    for i in $(seq 20); do
        box=$(message_box)
        [ -n "$box" ] && break 2
        sleep 0.05
    done
done
for i in $(seq 100); do
    [ -n "$box" ] && break
    sleep 0.05
    box=$(message_box)
done
[ -n "$box" ] || fail "no message for the lost connection: $(cat "$WORK/app.log")"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its message was answered"
ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
before=$(ticks)
sleep 1
used=$(( $(ticks) - before ))
[ "$used" -lt 20 ] || fail "the program spins after losing its connection: $used ticks in 1 s"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
wait_end "lost connection"
[ "$status" -eq 1 ] || fail "lost connection: exit code $status"
grep -q $'^Height=463\r$' "$ini" || fail "lost connection: Tintwise.ini not written"

# the X server goes away (the toolkit ends the program itself): code 1, and the options written
: >"$ini" # an empty file keeps the copy portable: the options are written beside it
start_app
sleep 0.3
kill "$XVFB_PID"
wait_end "X server gone"
[ "$status" -eq 1 ] || fail "X server gone: exit code $status"
grep -q $'^Height=463\r$' "$ini" || fail "X server gone: Tintwise.ini not written"

echo PASS
