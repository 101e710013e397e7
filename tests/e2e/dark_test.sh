#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# On a desktop with a dark palette (qt6ct's "darker" scheme) the window keeps its designed light
# colours: every caption, field text, hint and link reads at 4.5:1 or more against its background,
# measured on the screenshot's pixels with the program's own WCAG function, and the window shows
# the same pixels as under the toolkit's default palette. Arguments: the tintwise binary, the
# textpixels helper, the folder the screenshots are kept in.
. "$(dirname "$0")/lib.sh"
textpixels=$2
shots=$3
mkdir -p "$shots"
start_x 1024x768x24
start_wm
start_accessibility
# a named colour that is not web-safe: the colour name shows, Snap to Websafe is enabled
xsetroot -solid '#FFE4C4'
xdotool mousemove 900 700

# Runs the window once, with what it is given in the environment, grabs into chip 1 and takes
# a picture of the window: $WORK/$1.png and the tree of what it shows, $WORK/$1.tree.
run_window() {
    local look=$1
    shift
    rm -rf "$HOME/.config/tintwise" "$HOME/.local/share/tintwise"
    install_app
    env "$@" bash -c 'cd "$0" && exec ./tintwise' "$WORK/app" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_window
    focus_app
    wait_caption "Tintwise - FFE4C4"
    xdotool key ctrl+g
    sleep 1.3 # the loop rests, the names catch up
    look_at_window "$look" "$shots/dark_test_$look.png"
    grep -q '"name": "Chip 1, FFE4C4, held, current"' "$WORK/$look.tree" || fail "chip 1 was not grabbed ($look)"
    grep -q '"name": "Color name, Bisque"' "$WORK/$look.tree" || fail "no colour name ($look)"
    [ "$look" != dark ] || grep -q libqt6ct "/proc/$APP_PID/maps" || fail "the qt6ct theme was not loaded"
    close_app_alt_f4
    APP_PID=
}

mkdir -p "$HOME/.config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\n' \
    >"$HOME/.config/qt6ct/qt6ct.conf"
run_window dark QT_QPA_PLATFORMTHEME=qt6ct

echo "== contrast of each text under the dark palette"
/usr/bin/python3 "$(dirname "$0")/textcheck.py" contrast "$WORK/dark.tree" "$WORK/dark.png" "$textpixels" \
    || fail "a text reads below 4.5:1 under the dark palette"

run_window default QT_QPA_PLATFORMTHEME=
compare -metric AE "$shots/dark_test_dark.png" "$shots/dark_test_default.png" "$WORK/diff.png" 2>"$WORK/ae" \
    || fail "the dark palette changed $(cat "$WORK/ae") pixels of the window (see $shots)"
echo PASS
