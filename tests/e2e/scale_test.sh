#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# High-density screens: the desktop's Xft.dpi never changes the window at scale 1 (96, 120 and
# 144 dpi look the same), 192 dpi and QT_SCALE_FACTOR=2 give the window at twice the size with
# every text as wide as at scale 1, twice over; the options file means the same at either scale.
. "$(dirname "$0")/lib.sh"
start_x 1280x1024x24
xsetroot -solid '#3366CC'
xdotool mousemove 1200 1000

set_dpi() { xrdb -nocpp -merge <<<"Xft.dpi: $1"; }
# Starts the program, takes a picture of its client area once it shows the colour, and stops it.
shoot() {
    start_app
    wait_caption "Tintwise - 3366CC"
    sleep 0.2
    import -window "$WINDOW" "$WORK/$1.png"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}
size_of() { identify -format '%wx%h' "$WORK/$1.png"; }
# The bounding box ("WxH+X+Y") of the dark pixels, the text, in a rectangle of a picture.
ink() { convert "$WORK/$1.png" -crop "$2" +repage -colorspace gray -threshold 40% -negate -format '%@' info:; }

for dpi in 96 120 144 192; do
    set_dpi "$dpi"
    shoot "dpi$dpi"
done
set_dpi 96
QT_SCALE_FACTOR=2 shoot scale2


[ "$(size_of dpi96)" = 276x435 ] || fail "at 96 dpi the client area is $(size_of dpi96)"
for dpi in 120 144; do
    [ "$(compare -metric AE "$WORK/dpi96.png" "$WORK/dpi$dpi.png" null: 2>&1)" = 0 ] ||
        fail "at $dpi dpi the window differs from 96 dpi"
done
for shot in dpi192 scale2; do
    [ "$(size_of $shot)" = 552x870 ] || fail "$shot: the client area is $(size_of $shot), not twice 276 x 435"
done
[ "$(compare -metric AE "$WORK/dpi192.png" "$WORK/scale2.png" null: 2>&1)" = 0 ] ||
    fail "192 dpi and QT_SCALE_FACTOR=2 differ"

# Each text within its box (the part of the box it may use, in the client area at scale 1):
# at scale 1 it ends before the box does, and at scale 2 it covers twice the same pixels.
while read -r what w h x y; do
    one=$(ink dpi96 "${w}x${h}+${x}+${y}")
    two=$(ink dpi192 "$((2 * w))x$((2 * h))+$((2 * x))+$((2 * y))")
    IFS='x+' read -r w1 h1 x1 y1 <<<"$one"
    IFS='x+' read -r w2 h2 x2 y2 <<<"$two"
    [ "$w1" -gt 0 ] && [ "$h1" -gt 0 ] || fail "$what: no text at scale 1"
    [ $((x1 + w1)) -lt "$w" ] || fail "$what: the text reaches the end of its box at scale 1 ($one)"
    for pair in "$w1 $w2" "$h1 $h2" "$x1 $x2" "$y1 $y2"; do
        read -r a b <<<"$pair"
        [ $((b - 2 * a)) -ge -2 ] && [ $((b - 2 * a)) -le 2 ] ||
            fail "$what: the text covers $two at scale 2, not twice $one"
    done
done <<'END'
Hi-Lite 35 16 42 270
Grid 35 16 122 270
Magnify-list 18 16 216 268
END

# The magnifier over a pattern, with the lattice and the frame: at scale 2 it is the view of
# scale 1 with each pixel a square of 2 x 2.
printf '#define pattern_width 8\n#define pattern_height 8\nstatic unsigned char pattern_bits[] = {\n%s};\n' \
    '0x01, 0x03, 0x06, 0x0c, 0x19, 0x32, 0x64, 0xc9' >"$WORK/pattern.xbm"
xsetroot -bitmap "$WORK/pattern.xbm" -fg '#C02040' -bg '#30A0F0'
for scale in 1 2; do
    set_dpi $((96 * scale))
    start_app
    read -r cx cy < <(client_origin)
    xdotool mousemove $((cx + 127 * scale)) $((cy + 278 * scale)) click 1 # Grid
    xdotool mousemove 1201 1003
    sleep 0.5
    import -window "$WINDOW" "$WORK/view$scale.png"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
done
convert "$WORK/view1.png" -crop 270x125+3+290 +repage -filter point -resize 200% "$WORK/view1x2.png"
convert "$WORK/view2.png" -crop 540x250+6+580 +repage "$WORK/view2.png"
[ "$(compare -metric AE "$WORK/view1x2.png" "$WORK/view2.png" null: 2>&1)" = 0 ] ||
    fail "at scale 2 the magnifier is not the view of scale 1 doubled"
# (and the lattice is there: more than the pattern's two colours and the frame's)
[ "$(convert "$WORK/view2.png" -unique-colors -format '%w' info:)" -ge 4 ] || fail "no lattice in the view"

# The options file: the position in device pixels, the size in the design's, at either scale;
# a window left where the file put it is written back to the byte.
printf '[Options]\r\nX=101\r\nY=61\r\nWidth=300\r\nHeight=480\r\n\r\n' >"$WORK/written.ini"
mkdir -p "$WORK/app"
start_wm
close_app() {
    close_app_alt_f4
    APP_PID=
}
client_size() { xwininfo -id "$WINDOW" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}'; }
frame_origin() { xwininfo -id "$(xwininfo -id "$WINDOW" -children | awk '/Parent window id/ {print $4}')" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
# Near the stored position: at scale 2 the toolkit places a window on even device pixels only.
near() {
    local fx fy
    read -r fx fy <<<"$(frame_origin)"
    [ $((fx - 101)) -ge -"$1" ] && [ $((fx - 101)) -le 0 ] && [ $((fy - 61)) -ge -"$1" ] && [ $((fy - 61)) -le 0 ] ||
        fail "the frame is at $fx, $fy, the file says 101, 61"
}

# A first start at scale 2 on this 1024-pixel-high screen, in the window manager's frame, puts the
# whole window on it.
rm -f "$HOME/.config/tintwise/Tintwise.ini"
QT_SCALE_FACTOR=2 start_app
sleep 0.3
read -r fx fy < <(client_origin)
fh=$(xwininfo -id "$WINDOW" | awk '/^  Height:/ {print $2}')
[ $((fy + fh)) -le 1024 ] && [ "$fy" -ge 0 ] || fail "at scale 2 the first start's window reaches down to $((fy + fh))"
close_app

cp "$WORK/written.ini" "$WORK/app/Tintwise.ini"
set_dpi 192
start_app
[ "$(client_size)" = 584x904 ] || fail "at scale 2 the stored 300 x 480 gives a client area of $(client_size)"
near 1
close_app
grep -q $'^X=101\r$' "$WORK/app/Tintwise.ini" && grep -q $'^Y=61\r$' "$WORK/app/Tintwise.ini" &&
    grep -q $'^Width=300\r$' "$WORK/app/Tintwise.ini" && grep -q $'^Height=480\r$' "$WORK/app/Tintwise.ini" ||
    fail "written at scale 2: $(cat "$WORK/app/Tintwise.ini")"
cp "$WORK/app/Tintwise.ini" "$WORK/scale2.ini"
set_dpi 96
start_app
[ "$(client_size)" = 292x452 ] || fail "at scale 1 the stored 300 x 480 gives a client area of $(client_size)"
near 0
close_app
cmp -s "$WORK/scale2.ini" "$WORK/app/Tintwise.ini" || fail "scale 1 rewrote the file of scale 2 otherwise"
echo PASS
