#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Makes the screenshot that the README and the metainfo show: the real program at scale 2 on a
# private X server with a window manager, over a picture of its own, with a palette in the chips,
# the grid on and a free chip following the pointer.
# usage: scripts/screenshot.sh [tintwise binary] [output PNG]   (build/app/tintwise, docs/screenshot.png)
# Needs what the test command installs (Xvfb, openbox, xdotool, the X utilities, ImageMagick).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(readlink -f "${1:-$top/build/app/tintwise}")
out=$(readlink -f "${2:-$top/docs/screenshot.png}")
[ -x "$bin" ] || { echo "screenshot: no program at $bin (build it first)" >&2; exit 1; }
work=$(mktemp -d /tmp/tintwise-screenshot.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# a display of its own, never the user's
exec 3<>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME
export LANG=C.UTF-8
xrdb -nocpp -merge <<<"Xft.dpi: 96"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

# the picture under the pointer: bands of colour and a word whose soft edges the magnifier shows
convert -size 1400x1100 gradient:'#FFF4E0-#FFD9B0' \
    -fill '#E4572E' -draw 'rectangle 700,0 1400,260' \
    -fill '#F3A712' -draw 'rectangle 700,260 1400,520' \
    -fill '#29335C' -draw 'rectangle 700,520 1400,780' \
    -fill '#A8C686' -draw 'rectangle 700,780 1400,1100' \
    -font /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf -pointsize 150 -fill '#669BBC' -annotate +760+600 'Aa' \
    "$work/picture.png"
# (display sets the root window's picture, then ends with status 1 all the same)
display -window root "$work/picture.png" || true

# a portable copy with a palette of its own
mkdir -p "$work/app"
cp "$bin" "$work/app/tintwise"
printf '%s' '<?xml version="1.0" encoding="UTF-8"?>
<Palettes>
  <Palette name="Sunset"><Color COLOR="#E4572E"></Color><Color COLOR="#F3A712"></Color><Color COLOR="#29335C"></Color><Color COLOR="#A8C686"></Color><Color COLOR="#669BBC"></Color></Palette>
  <Palette name="My Colors"></Palette>
</Palettes>
' >"$work/app/palettes.xml"
(cd "$work/app" && QT_SCALE_FACTOR=2 exec ./tintwise) >"$work/app.log" 2>&1 &
pids+=($!)
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "screenshot: no window: $(cat "$work/app.log")" >&2; exit 1; }
xdotool windowmove --sync "$window" 60 40
xdotool windowactivate --sync "$window"
sleep 0.3
# chip 6 is free and follows the pointer; the grid shows the magnified pixels apart
xdotool key F6 alt+g
xdotool mousemove 786 560
caption=
for _ in $(seq 100); do
    caption=$(xdotool getwindowname "$window")
    [ "$caption" = "Tintwise - 669BBC" ] && break
    sleep 0.05
done
[ "$caption" = "Tintwise - 669BBC" ] || { echo "screenshot: the caption is '$caption'" >&2; exit 1; }
sleep 0.5
# the window with the frame the window manager gives it
frame=$(xwininfo -id "$window" -children | awk '/Parent window id/ {print $4}')
mkdir -p "$(dirname "$out")"
import -window "$frame" -strip "$work/shot.png"
convert "$work/shot.png" -strip -define png:exclude-chunks=date,time "$out"
echo "screenshot: $out ($(identify -format '%wx%h' "$out"))"
