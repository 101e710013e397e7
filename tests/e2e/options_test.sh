#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Closing the real window writes the options file; a stored closed panel starts closed. The
# program has no file beside it, so both live per user: the starter palettes are copied on the
# first start and the options folder is made at the first close.
. "$(dirname "$0")/lib.sh"
start_x 1024x768x24
start_wm
start_app
close_app_alt_f4
APP_PID=
ini="$HOME/.config/tintwise/Tintwise.ini"
[ -f "$ini" ] || fail "no Tintwise.ini in the user's folder: $(find "$WORK" -name Tintwise.ini)"
[ "$(ls -A "$WORK/app")" = tintwise ] || fail "files written beside the program: $(ls -A "$WORK/app")"
[ "$(stat -c %a "$HOME/.config/tintwise")" = 700 ] || fail "the options folder is open to others"
grep -q '<Palette name="Web Basics">' "$HOME/.local/share/tintwise/palettes.xml" \
    || fail "no starter palettes in the user's folder"
[ "$(wc -l < "$ini")" -eq 18 ] || fail "Tintwise.ini has $(wc -l < "$ini") lines"
[ "$(head -c 11 "$ini" | od -An -c | tr -s ' ')" = " [ O p t i o n s ] \r \n" ] || fail "not CR LF lines"
grep -q $'^Width=284\r$' "$ini" || fail "width not stored: $(cat "$ini")"
grep -q $'^Height=463\r$' "$ini" || fail "height not stored"

# Panel3 (Color) stored as closed: it starts closed, 105 pixels shorter
sed -i 's/^\[Panel3\]\r$/[Panel3]\r/; /^\[Panel3\]/{n;s/Closed=0/Closed=1/}' "$ini"
sed -i 's/^Height=463/Height=358/' "$ini"
start_app
sleep 0.3
read -r cx cy < <(client_origin)
# the Color panel's caption line is 11 high, so the Magnify panel's caption follows right below it
h=$(xwininfo -id "$WINDOW" | awk '/^  Height:/ {print $2}')
[ "$h" -eq $((358 - 28)) ] || fail "client height is $h"
xsetroot -solid '#102030'
xdotool mousemove 900 700
wait_caption "Tintwise - 102030"
# the magnifier now starts 11 + 35 pixels below the Color panel's top (139): its pointer cell at 65 more
[ "$(screen_pixel $((cx + 3 + 135)) $((cy + 139 + 11 + 35 + 65)))" = "102030" ] || fail "the Color panel is not closed"
close_app_alt_f4
APP_PID=

# The README's portable copy: the program beside an empty Tintwise.ini, in a folder the user may
# write. Its first start puts the starter palettes beside it, and a grab is kept there.
rm -rf "$WORK/app" "$HOME/.local/share/tintwise"
install_app
: >"$WORK/app/Tintwise.ini"
start_app
focus_app
xsetroot -solid '#5A6B7C'
xdotool mousemove 880 690
wait_caption "Tintwise - 5A6B7C"
xdotool key ctrl+g
for i in $(seq 50); do grep -q '#5A6B7C' "$WORK/app/palettes.xml" 2>/dev/null && break; sleep 0.05; done
grep -q '<Palette name="My Colors"><Color COLOR="#5A6B7C">' "$WORK/app/palettes.xml" \
    && grep -q '<Palette name="Web Basics">' "$WORK/app/palettes.xml" \
    || fail "the portable copy did not keep the grab in the starter palettes: $(cat "$WORK/app/palettes.xml" 2>&1)"
close_app_alt_f4
[ ! -e "$HOME/.local/share/tintwise" ] || fail "the portable copy wrote per-user palettes"
grep -q $'^Width=284\r$' "$WORK/app/Tintwise.ini" || fail "the portable copy did not keep its options beside it"
echo PASS
