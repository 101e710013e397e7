#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# What a screen reader finds of the window over AT-SPI: every control has a name and a role, the
# fields hand it their texts, a chip's name follows a grab and a new current chip (and a listening
# reader is told), and a panel's toggle works through its Press action.
. "$(dirname "$0")/lib.sh"
id=org.tintwise.Tintwise
start_x 1024x768x24
start_wm
start_accessibility
xsetroot -solid '#336699'
xdotool mousemove 900 700
start_app
focus_app
wait_caption "Tintwise - 336699"

# every object has a name, but the drop-down lists that their boxes name
atspi dump $id >"$WORK/tree" || fail "no tree"
/usr/bin/python3 - "$WORK/tree" <<'PY' || fail "unnamed objects"
import json, sys
objects = [json.loads(line) for line in open(sys.argv[1])]
by_path = {o["path"]: o for o in objects}
unnamed = []
for o in objects:
    parent = by_path.get(o["path"].rpartition("/")[0])
    in_list = parent is not None and (parent["role"] == "combo box" or parent["role"] == "list")
    if not o["name"].strip() and not in_list:
        unnamed.append(o)
for o in unnamed:
    print("unnamed:", o, file=sys.stderr)
print(len(objects), "objects, all named")
sys.exit(1 if unnamed or len(objects) < 60 else 0)
PY

# name, role, a state or the text, as the reader gets them
expect() { # name role [state] [text]
    local line
    line=$(grep -F "\"name\": \"$1\"," "$WORK/tree" | head -n1)
    [ -n "$line" ] || fail "nothing named '$1': $(cut -c1-200 "$WORK/tree" | grep -F '"name"' | head -80)"
    [[ "$line" == *"\"role\": \"$2\""* ]] || fail "'$1' is not a $2: $line"
    [ -z "${3:-}" ] || [[ "$line" == *"\"$3\""* ]] || fail "'$1' is not $3: $line"
    [ -z "${4:-}" ] || [[ "$line" == *"\"text\": \"$4\""* ]] || fail "'$1' does not read '$4': $line"
}
refresh() { atspi dump $id >"$WORK/tree" || fail "no tree"; }
# waits until an object of that name is there
wait_name() {
    local i
    for i in $(seq 40); do
        refresh
        grep -qF "\"name\": \"$1\"," "$WORK/tree" && return 0
        sleep 0.1
    done
    fail "'$1' never came: $(grep -o '"name": "Chip [^"]*"' "$WORK/tree" | head -4)"
}
expect "Tintwise - 336699" frame
expect "Chip 1, 336699, current" "push button" selected
expect "Chip 2, free" "push button"
expect "Color panel, open" "push button" expanded
expect "Red, hexadecimal" text "" 33
expect "Blue, decimal" text "" 153
expect "Color, hexadecimal" text "" 336699
expect "Shown color, 336699" image
expect "Magnifier, 10 times" image
expect "Hi-Lite color, 800000" "push button"
expect "Copy decimal" "push button"
expect "https://tintwise.org" link

# a reader that listens is told of the grab
atspi listen 6 >"$WORK/heard" 2>&1 &
LISTENER=$!
for i in $(seq 50); do grep -q listening "$WORK/heard" && break; sleep 0.1; done
xdotool key ctrl+g
wait_name "Chip 1, 336699, held, current"
# the held chip keeps its colour while the live one follows the pointer to another
xsetroot -solid '#CC9966'
xdotool mousemove 901 700
xdotool key F2
wait_name "Chip 2, CC9966, current"
expect "Chip 1, 336699, held" "push button"
expect "Red, hexadecimal" text "" CC
wait "$LISTENER" || true
grep -qx "Chip 1, 336699, held, current" "$WORK/heard" || fail "the reader was not told of the grab: $(cat "$WORK/heard")"
grep -qx "Chip 2, CC9966, current" "$WORK/heard" || fail "the reader was not told of the new chip: $(cat "$WORK/heard")"

# a toggle through the reader: the panel closes and the window follows
before=$(xwininfo -id "$WINDOW" | awk '/Height:/ {print $2}')
atspi press $id "Color panel, open" || fail "no press"
wait_name "Color panel, closed"
expect "Color panel, closed" "push button" collapsed
after=$(xwininfo -id "$WINDOW" | awk '/Height:/ {print $2}')
[ $((before - after)) -eq 105 ] || fail "the window went from $before to $after pixels high"
close_app_alt_f4
echo PASS
