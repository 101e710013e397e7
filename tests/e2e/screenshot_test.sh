#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# scripts/screenshot.sh still makes the README's and the metainfo's picture from the program: a
# picture of the size the metainfo states and docs/screenshot.png has, the caption on the colour
# under the pointer. Arguments: the tintwise binary, the source folder.
. "$(dirname "$0")/lib.sh"
src=$2
bash "$src/scripts/screenshot.sh" "$TINTWISE_BIN" "$WORK/shot.png" >"$WORK/shot.log" 2>&1 ||
    fail "screenshot.sh: $(cat "$WORK/shot.log")"
size=$(identify -format '%wx%h' "$WORK/shot.png")
[ "$size" = "$(identify -format '%wx%h' "$src/docs/screenshot.png")" ] ||
    fail "the picture is $size, docs/screenshot.png $(identify -format '%wx%h' "$src/docs/screenshot.png")"
IFS=x read -r w h <<<"$size"
grep -q "<image type=\"source\" width=\"$w\" height=\"$h\">" "$src/data/org.tintwise.Tintwise.metainfo.xml.in" ||
    fail "the metainfo does not state $size"
echo PASS
