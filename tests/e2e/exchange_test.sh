#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# tintwise --export and --import, with no display: every format to a file and to standard output,
# one palette or all, and imports that add to the palette file in use, or change nothing.
. "$(dirname "$0")/lib.sh"
install_app
unset DISPLAY WAYLAND_DISPLAY
app="$WORK/app/tintwise"
cd "$WORK"
printf '<Palettes><Palette name="Warm"><Color COLOR="#FF8000"></Color><Color COLOR="#C00000"></Color></Palette><Palette name="Cool"><Color COLOR="#0000FF"></Color></Palette></Palettes>' \
    >"$WORK/app/palettes.xml"

"$app" --export gpl --palette Warm warm.gpl || fail "--export gpl exited with $?"
[ "$(cat warm.gpl)" = "$(printf 'GIMP Palette\nName: Warm\nColumns: 8\n#\n255 128   0\t#FF8000\n192   0   0\t#C00000')" ] \
    || fail "warm.gpl holds: $(cat warm.gpl)"
out=$("$app" --export css) || fail "--export css exited with $?"
[ "$out" = "$(printf ':root {\n  /* Warm */\n  --warm-1: #FF8000;\n  --warm-2: #C00000;\n  /* Cool */\n  --cool-1: #0000FF;\n}')" ] \
    || fail "--export css printed: $out"
"$app" --export json | grep -q '"name": "Cool"' || fail "--export json lacks Cool"
"$app" --export ase all.ase
[ "$(head -c 4 all.ase)" = ASEF ] || fail "all.ase does not begin with ASEF"

set +e
err=$("$app" --export gpl --palette Nowhere 2>&1 >/dev/null); rc=$?
set -e
[ "$rc" = 1 ] && grep -q 'no palette named "Nowhere"' <<<"$err" || fail "a missing palette: $rc '$err'"

# import: the exported palettes come back under names of their own
before=$(cat "$WORK/app/palettes.xml")
out=$("$app" --import all.ase) || fail "--import all.ase exited with $?"
[ "$out" = "$(printf 'Warm (2)\nCool (2)')" ] || fail "--import printed: $out"
grep -qF '<Palette name="Warm (2)"><Color COLOR="#FF8000"></Color><Color COLOR="#C00000"></Color></Palette>' \
    "$WORK/app/palettes.xml" || fail "palettes.xml holds: $(cat "$WORK/app/palettes.xml")"
[[ "$(cat "$WORK/app/palettes.xml")" == "${before%</Palettes>}"* ]] || fail "the palettes before changed"
"$app" --import /usr/share/gimp/2.0/palettes/Web.gpl >/dev/null || fail "GIMP's Web palette did not import"
[ "$(grep -o '<Palette name="Web [0-9]*">' "$WORK/app/palettes.xml" | wc -l)" = 14 ] \
    || fail "216 colours did not make 14 palettes"

# bad files: a message, exit 1, and the palette file keeps its bytes
cp "$WORK/app/palettes.xml" kept.xml
printf 'GIMP Palette\n1 2 3\n300 0 0\n' >bad.gpl
head -c 30 all.ase >cut.ase
printf 'ASEX' >magic.ase
for bad in bad.gpl cut.ase magic.ase missing.gpl; do
    set +e
    err=$("$app" --import "$bad" 2>&1 >/dev/null); rc=$?
    set -e
    [ "$rc" = 1 ] || fail "--import $bad exited with $rc"
    grep -q "cannot import palettes from $bad" <<<"$err" || fail "--import $bad said: $err"
    cmp -s kept.xml "$WORK/app/palettes.xml" || fail "--import $bad changed palettes.xml"
done
grep -q "line 3: the number 300" <<<"$("$app" --import bad.gpl 2>&1)" || fail "bad.gpl's line is not named"
grep -q "truncated" <<<"$("$app" --import cut.ase 2>&1)" || fail "cut.ase is not called truncated"
ls "$WORK/app" | grep -qv '^tintwise$\|^palettes.xml$' && fail "files left beside the program: $(ls "$WORK/app")"

# per user: the first import starts from the starter palettes in the user's data folder
rm "$WORK/app/palettes.xml"
"$app" --import warm.gpl >/dev/null || fail "--import per user exited with $?"
grep -q '<Palette name="Warm' "$HOME/.local/share/tintwise/palettes.xml" || fail "no per-user palette file"
echo PASS
