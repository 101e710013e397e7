#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Checks the magnifier as grim read it (a binary PPM on stdin, 270 x 125, magnification 10):
# each cell's middle pixel holds the pattern at the probe plus the cell's offset from the middle
# cell (13, 6). Cells whose pixel lies in `skip` (x, y, w, h: the window itself) are left out.
# usage: cells.py PX PY [SKIP_X SKIP_Y SKIP_W SKIP_H]
import sys

px, py = int(sys.argv[1]), int(sys.argv[2])
skip = list(map(int, sys.argv[3:7])) if len(sys.argv) >= 7 else None
data = sys.stdin.buffer.read()
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4]


def rgb(x, y):
    return (((x >> 8) << 4) | (y >> 8), y & 255, x & 255)


bad = []
for j in range(12):
    for i in range(27):
        x, y = px + i - 13, py + j - 6
        if skip and skip[0] <= x < skip[0] + skip[2] and skip[1] <= y < skip[1] + skip[3]:
            continue
        o = ((j * 10 + 5) * width + i * 10 + 5) * 3
        got = tuple(pixels[o:o + 3])
        if got != rgb(x, y):
            bad.append("cell %d,%d is %02X%02X%02X, not %02X%02X%02X" % ((i, j) + got + rgb(x, y)))
if bad:
    print("; ".join(bad[:5]), file=sys.stderr)
    sys.exit(1)
