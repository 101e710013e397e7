#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Two colours grabbed from the real screen end up in the palette file beside the program. A second
# window on the same file grabs a third, which the first window shows once it is active again;
# the first window's release keeps it.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
install_app
cat > "$WORK/app/palettes.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Palettes>
  <Palette name="Site"/>
</Palettes>
XML
xsetroot -solid '#FF8000'
start_app
focus_app
xdotool mousemove 600 400
wait_caption "Tintwise - FF8000"
xdotool key F1 ctrl+g
xsetroot -solid '#C00000'
xdotool mousemove 601 400
sleep 0.2
xdotool key F2
wait_caption "Tintwise - C00000"
xdotool key ctrl+g
want=$'<Palettes>\n  <Palette name="Site"><Color COLOR="#FF8000"></Color><Color COLOR="#C00000"></Color></Palette>\n</Palettes>'
for i in $(seq 50); do [ "$(cat "$WORK/app/palettes.xml")" = "$want" ] && break; sleep 0.05; done
[ "$(cat "$WORK/app/palettes.xml")" = "$want" ] || fail "palette file holds: $(cat "$WORK/app/palettes.xml")"
ls -a "$WORK/app" | grep -q '^\.palettes' && fail "a temporary file was left behind"

wait_file() {
    for i in $(seq 50); do [ "$(cat "$WORK/app/palettes.xml")" = "$1" ] && return 0; sleep 0.05; done
    fail "palette file holds: $(cat "$WORK/app/palettes.xml")"
}
FIRST=$WINDOW
(cd "$WORK/app" && exec ./tintwise) >"$WORK/app2.log" 2>&1 &
SECOND_PID=$!
SECOND=
for i in $(seq 100); do
    SECOND=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | grep -vx "$FIRST" | head -n1 || true)
    [ -n "$SECOND" ] && break
    sleep 0.05
done
[ -n "$SECOND" ] || fail "no second window appeared: $(cat "$WORK/app2.log")"
WINDOW=$SECOND
focus_app
xsetroot -solid '#00FF00'
xdotool mousemove 600 401
sleep 0.2
xdotool key F3
wait_caption "Tintwise - 00FF00"
xdotool key ctrl+g
wait_file $'<Palettes>\n  <Palette name="Site"><Color COLOR="#FF8000"></Color><Color COLOR="#C00000"></Color><Color COLOR="#00FF00"></Color></Palette>\n</Palettes>'
# the first window, active again, shows the second one's grab in chip 3
WINDOW=$FIRST
xsetroot -solid '#0000FF'
focus_app
xdotool key F3
wait_caption "Tintwise - 00FF00"
xdotool key F2 ctrl+g
wait_file $'<Palettes>\n  <Palette name="Site"><Color COLOR="#FF8000"></Color><Color COLOR="#00FF00"></Color></Palette>\n</Palettes>'
kill "$SECOND_PID"
echo PASS
