#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The real program killed with SIGKILL at random moments, over and over, while it rewrites its
# files: palettes.xml while Ctrl+G is held down (every auto-repeat grabs or releases chip 1 and
# saves), and Tintwise.ini while the window closes. After every kill each file is whole: the old
# one or the new one, never a mixture, a truncation or nothing.
#   crash_test.sh <tintwise> <palettecheck> [palette kills, 200] [close kills, 60] [seed]
. "$(dirname "$0")/../e2e/lib.sh"
CHECK=$(readlink -f "$2")
PALETTE_KILLS=${3:-200}
CLOSE_KILLS=${4:-60}
SEED=${5:-$$}
RANDOM=$SEED
echo "seed $SEED: $PALETTE_KILLS kills while saving palettes.xml, $CLOSE_KILLS around the close"

start_x 1024x768x24
start_wm
install_app
APP="$WORK/app"
xsetroot -solid '#FF8000'
xdotool mousemove 900 700 # off the window, which opens at 200, 150
# auto-repeat after 10 ms, 100 repeats a second: a save every 10 ms while the key is held
xset r rate 10 100

# Starts the program and waits until its window has the keyboard focus.
launch() {
    (cd "$APP" && exec ./tintwise) >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    WINDOW=
    local i
    for i in $(seq 400); do
        WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ] && return 0
        sleep 0.005
    done
    fail "no focused Tintwise window: $(cat "$WORK/app.log")"
}
kill_app() {
    kill -KILL "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}
# What a kill may leave: the temporary file of a save that had not been renamed yet.
temporaries() { find "$APP" -maxdepth 1 -name '.*' -type f | wc -l; }
# A random pause of $1 to $2 milliseconds.
pause_ms() { sleep "$(printf '0.%03d' $(($1 + RANDOM % ($2 - $1 + 1))))"; }

# --- palettes.xml while Ctrl+G is held --------------------------------------------------------
printf '%s' '<Palettes>
  <Palette name="Site"></Palette>
  <Palette name="Keep"><Color COLOR="#102030"></Color><Color COLOR="#405060"></Color></Palette>
</Palettes>' >"$APP/palettes.xml"
released=$'Site:\nKeep: 102030 405060'
grabbed=$'Site: FF8000\nKeep: 102030 405060'

# Repeats must really arrive: count the file's replacements while the key is held for 0.5 s.
launch
state() { stat -c '%i %s %.9Y' "$APP/palettes.xml" 2>/dev/null || echo gone; }
last=$(state)
changes=0
xdotool keydown ctrl+g
end=$(($(date +%s%N) + 500000000))
while [ "$(date +%s%N)" -lt "$end" ]; do
    now=$(state)
    [ "$now" != "$last" ] && changes=$((changes + 1)) && last=$now
done
xdotool keyup ctrl+g
kill_app
echo "holding Ctrl+G for 0.5 s replaced palettes.xml at least $changes times"
[ "$changes" -ge 10 ] || fail "the key's auto-repeat does not reach Tintwise ($changes saves seen)"
left=$(temporaries)

old=0 new=0
for kill in $(seq "$PALETTE_KILLS"); do
    before=$("$CHECK" "$APP/palettes.xml") || fail "palettes.xml does not load before kill $kill"
    launch
    xdotool keydown ctrl+g
    pause_ms 20 150
    kill_app
    xdotool keyup ctrl+g
    after=$("$CHECK" "$APP/palettes.xml" 2>&1) || fail "kill $kill left a palettes.xml that does not load: $after"
    case "$after" in
    "$released" | "$grabbed") ;;
    *) fail "kill $kill left palettes.xml holding: $after" ;;
    esac
    [ "$after" = "$before" ] && old=$((old + 1)) || new=$((new + 1))
    now=$(temporaries)
    [ "$now" -le $((left + 1)) ] || fail "kill $kill left $((now - left)) temporary files"
    left=$now
done
echo "palettes.xml after $PALETTE_KILLS kills: $old times as before the run, $new times changed, always whole"
echo "temporary files left by kills in the middle of a save: $left ($(find "$APP" -maxdepth 1 -name '.*' -type f -size 0 | wc -l) of them empty)"
find "$APP" -maxdepth 1 -name '.*' -type f -delete

# --- Tintwise.ini while the window closes -----------------------------------------------------
# A line of almost 1 MiB (the most Tintwise reads) that it keeps makes the save long enough for
# kills to land inside it, and the comment line, dropped at every save, makes the old and the new
# file differ.
{
    printf '[Options]\r\n; written before the run\r\nX=120\r\nY=90\r\nWidth=300\r\nHeight=463\r\nNote='
    head -c 1000000 /dev/zero | tr '\0' 'n'
    printf '\r\n\r\n'
} >"$WORK/old.ini"
cp "$WORK/old.ini" "$APP/Tintwise.ini"
launch
xdotool key alt+F4
for i in $(seq 200); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.01; done
kill -0 "$APP_PID" 2>/dev/null && fail "Alt+F4 did not close the window"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
cp "$APP/Tintwise.ini" "$WORK/new.ini"
cmp -s "$WORK/old.ini" "$WORK/new.ini" && fail "closing the window did not rewrite Tintwise.ini"
grep -q $'^Width=300\r$' "$WORK/new.ini" || fail "Tintwise.ini as written: $(head -c 300 "$WORK/new.ini" | cat -A)"

old=0 new=0 closed=0 stray=0
for kill in $(seq "$CLOSE_KILLS"); do
    cp "$WORK/old.ini" "$APP/Tintwise.ini"
    launch
    xdotool key --delay 1 alt+F4 &
    keys=$!
    pause_ms 0 40
    kill -0 "$APP_PID" 2>/dev/null || closed=$((closed + 1))
    kill_app
    wait "$keys"
    if cmp -s "$APP/Tintwise.ini" "$WORK/old.ini"; then
        old=$((old + 1))
    elif cmp -s "$APP/Tintwise.ini" "$WORK/new.ini"; then
        new=$((new + 1))
    else
        fail "kill $kill around the close left a Tintwise.ini of $(stat -c %s "$APP/Tintwise.ini") bytes that is neither file"
    fi
    [ "$(temporaries)" -le 1 ] || fail "kill $kill around the close left $(temporaries) temporary files"
    stray=$((stray + $(temporaries)))
    find "$APP" -maxdepth 1 -name '.*' -type f -delete
done
echo "Tintwise.ini after $CLOSE_KILLS kills around the close: $old times old, $new times new" \
    "($closed times the program had ended before the kill); $stray temporary files left"
echo PASS
