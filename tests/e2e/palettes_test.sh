#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Two colours grabbed from the real screen end up in the palette file beside the program.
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
echo PASS
