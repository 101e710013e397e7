#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# High-density screens beyond the main window: at 192 dpi the chip menu, the name box and the
# contrast window are what QT_SCALE_FACTOR=2 makes of them, twice their size at 96 dpi, and not
# scaled once more by the desktop's font resolution (which made them four times as large).
. "$(dirname "$0")/lib.sh"
start_x 1600x1280x24
start_wm
xsetroot -solid '#3366CC'
mkdir -p "$WORK/app"

top_windows() { xwininfo -root -children | awk '/^     0x/ {print $1}' | sort; }
size_of() { xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}'; }
wait_named() { # a visible window whose name is $1, other than the main one
    local i w
    for i in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$WINDOW" | head -n1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.05
    done
    fail "no window named $1 appeared"
}

# Opens each of the three at scale $2 and writes "what WxH" lines (and their pictures) under $1.
measure() {
    local run=$1 s=$2 cx cy before menu i box contrast
    start_app
    read -r cx cy < <(client_origin)
    focus_app
    # the chip menu: a window of its own that the click adds
    before=$(top_windows)
    xdotool mousemove $((cx + 26 * s)) $((cy + 72 * s)) click 3
    for i in $(seq 100); do
        menu=$(comm -13 <(echo "$before") <(top_windows) | while read -r w; do
            [ "$(xwininfo -id "$w" | awk '/Map State/ {print $3}')" = IsViewable ] && echo "$w"
        done | head -n1)
        [ -n "$menu" ] && break
        sleep 0.05
    done
    [ -n "$menu" ] || fail "$run: no chip menu appeared"
    sleep 0.3
    echo "menu $(size_of "$menu")" >"$WORK/$run.sizes"
    import -window "$menu" "$WORK/$run-menu.png"
    # its "Use as Contrast Background" opens the contrast window
    xdotool key b
    contrast=$(wait_named '^Contrast$')
    sleep 0.3
    echo "contrast $(size_of "$contrast")" >>"$WORK/$run.sizes"
    import -window "$contrast" "$WORK/$run-contrast.png"
    # New: the name box
    focus_app
    xdotool key alt+n
    box=$(wait_named '^Tintwise$')
    # the focus to the OK button, so that no blinking caret makes two pictures differ
    xdotool key --window "$box" Tab
    sleep 0.3
    echo "namebox $(size_of "$box")" >>"$WORK/$run.sizes"
    import -window "$box" "$WORK/$run-namebox.png"
    xdotool key Escape
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

xrdb -nocpp -merge <<<"Xft.dpi: 96"
measure one 1
QT_SCALE_FACTOR=2 measure factor2 2
xrdb -nocpp -merge <<<"Xft.dpi: 192"
measure dpi192 2

cmp -s "$WORK/factor2.sizes" "$WORK/dpi192.sizes" ||
    fail "at 192 dpi: $(tr '\n' ' ' <"$WORK/dpi192.sizes"); with QT_SCALE_FACTOR=2: $(tr '\n' ' ' <"$WORK/factor2.sizes")"
while read -r what size; do
    IFS=x read -r w h <<<"$size"
    IFS=x read -r w2 h2 <<<"$(awk -v k="$what" '$1 == k {print $2}' "$WORK/dpi192.sizes")"
    # twice the size, give or take the pixel a text's rounding may add
    [ $((w2 - 2 * w)) -ge -2 ] && [ $((w2 - 2 * w)) -le 2 ] && [ $((h2 - 2 * h)) -ge -2 ] && [ $((h2 - 2 * h)) -le 2 ] ||
        fail "$what: ${w2}x$h2 at 192 dpi, not twice its ${w}x$h at 96 dpi"
done <"$WORK/one.sizes"
# and the same pixels as QT_SCALE_FACTOR=2 draws
for what in menu contrast namebox; do
    [ "$(compare -metric AE "$WORK/factor2-$what.png" "$WORK/dpi192-$what.png" null: 2>&1)" = 0 ] ||
        fail "$what: 192 dpi and QT_SCALE_FACTOR=2 draw it differently"
done
for run in one factor2 dpi192; do echo "$run: $(tr '\n' ' ' <"$WORK/$run.sizes")"; done
[ -n "${E2E_KEEP:-}" ] && cp "$WORK"/*.png "$E2E_KEEP/"
echo PASS
