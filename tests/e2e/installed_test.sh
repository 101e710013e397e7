#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The installed program as a user meets it: the first start copies the starter palettes into
# the user's data folder, a grab is saved there, closing writes the geometry into the user's
# config folder, a restart comes back where it was with the grab, and a palette file opened through
# gio, as a file manager opens it, shows in the window. Run by package_test.sh (not by CTest);
# $1 is the installed program, lib.sh lies beside this script.
. "$(dirname "$0")/lib.sh"
data="$HOME/.local/share/tintwise"
config="$HOME/.config/tintwise"
[ ! -e "$data" ] && [ ! -e "$config" ] || fail "files there before the first start"

start_x 1024x768x24
start_wm
xsetroot -solid '#20A050'
start_app
grep -q '<Palette name="Web Basics">' "$data/palettes.xml" || fail "no starter palettes in $data"
xprop -id "$WINDOW" WM_CLASS | grep -q '"org.tintwise.Tintwise"' || fail "WM_CLASS: $(xprop -id "$WINDOW" WM_CLASS)"
focus_app
xdotool mousemove 700 500
wait_caption "Tintwise - 20A050"
xdotool key F1 ctrl+g
grabbed='<Palette name="My Colors"><Color COLOR="#20A050"></Color></Palette>'
for i in $(seq 50); do grep -qF "$grabbed" "$data/palettes.xml" && break; sleep 0.05; done
grep -qF "$grabbed" "$data/palettes.xml" || fail "the grab is not in $data/palettes.xml: $(cat "$data/palettes.xml")"

xdotool windowmove "$WINDOW" 150 120
sleep 0.3
read -r x0 y0 < <(client_origin)
close_app_alt_f4
grep -q $'^Width=284\r$' "$config/Tintwise.ini" || fail "no geometry in $config/Tintwise.ini"

xsetroot -solid '#FFFFFF'
start_app
sleep 0.3
read -r x1 y1 < <(client_origin)
[ "$x1,$y1" = "$x0,$y0" ] || fail "the window came back at $x1,$y1, not $x0,$y0"
# the palette puts the grab back into chip 1, which holds it over a white screen
wait_caption "Tintwise - 20A050"
close_app_alt_f4
grep -qF "$grabbed" "$data/palettes.xml" || fail "the grab did not survive the restart"

# A palette file opened as a file manager opens it: gio knows its type from the package's MIME
# entry and Tintwise from its menu entry, and the window comes with the file's palette in the
# chips. (No session bus: gio then starts the program itself.)
printf 'GIMP Palette\nName: Opened\n18 52 86\tone\n' >"$WORK/opened.gpl"
type=$(gio info -a standard::content-type "$WORK/opened.gpl" | awk '/standard::content-type/ {print $2}')
[ "$type" = application/x-gimp-palette ] || fail "opened.gpl is taken for $type"
DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus" gio open "$WORK/opened.gpl" >"$WORK/app.log" 2>&1 ||
    fail "gio open: $(cat "$WORK/app.log")"
wait_window
APP_PID=$(xprop -id "$WINDOW" _NET_WM_PID | sed -n 's/.* = //p')
wait_caption "Tintwise - 123456"
grep -qF '<Palette name="Opened"><Color COLOR="#123456"></Color></Palette>' "$data/palettes.xml" ||
    fail "the opened file is not in $data/palettes.xml: $(cat "$data/palettes.xml")"
close_app_alt_f4
echo PASS
