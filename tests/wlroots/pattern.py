#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The picture of the tests: a PNG whose pixel (x, y) encodes its own position
# (B = x & 255, G = y & 255, R = (x >> 8) << 4 | (y >> 8)), shown by sway as the background.
#   pattern.py png W H FILE [X0 Y0]   writes it, its top-left pixel standing for (X0, Y0)
#   pattern.py rgb X Y          prints that pixel's RRGGBB
import struct
import sys
import zlib


def rgb(x, y):
    return (((x >> 8) << 4) | (y >> 8), y & 255, x & 255)


def write_png(width, height, path, x0=0, y0=0):
    rows = bytearray()
    for y in range(y0, y0 + height):
        rows.append(0)
        for x in range(x0, x0 + width):
            rows.extend(rgb(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 1)))
        f.write(chunk(b"IEND", b""))


if sys.argv[1] == "png":
    write_png(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], *map(int, sys.argv[5:7]))
elif sys.argv[1] == "rgb":
    print("%02X%02X%02X" % rgb(int(sys.argv[2]), int(sys.argv[3])))
