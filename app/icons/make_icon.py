#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon: a 32 x 32 conchoid of Nicomedes in the 16 VGA colours.

Writes konchoida.png (a 4-bit palette PNG) beside this script. Run it again after a change;
the PNG is checked in so that the build needs no Python. The window takes the same pixels
from ../windowicon.cpp, without reading a file; copy a changed picture there too (a test
checks that the two agree).
"""
import math
import os
import struct
import zlib

SIZE = 32
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GREY, YELLOW, BLUE, WHITE = 0, 4, 7, 8, 11, 12, 15

pixels = [[WHITE] * SIZE for _ in range(SIZE)]


def put(x, y, colour):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = colour


# A frame like a picture on a button face.
for i in range(SIZE):
    put(i, 0, SILVER)
    put(0, i, SILVER)
    put(i, SIZE - 1, GREY)
    put(SIZE - 1, i, GREY)

# Yellow axes through the centre, as the program draws them.
CX, CY = 15, 21
for i in range(2, SIZE - 2):
    put(i, CY, YELLOW)
    put(CX, i, YELLOW)


def plot_branch(a, b, colour):
    """Plots x = t + a t / sqrt(b^2 + t^2), y = b + a b / sqrt(b^2 + t^2), 1 unit = 5 pixels."""
    steps = 4000
    for k in range(steps + 1):
        t = -8.0 + 16.0 * k / steps
        s = math.sqrt(b * b + t * t)
        x = t + a * t / s
        y = b + a * b / s
        put(CX + round(x * 5.0), CY - round(y * 5.0), colour)


# The loop and the upper branch of one conchoid (a > b gives the loop below the pole).
plot_branch(2.4, 1.0, BLACK)
plot_branch(-2.4, 1.0, NAVY)
# The pole.
put(CX, CY, BLUE)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b""
for row in pixels:
    packed = bytes((row[i] << 4) | row[i + 1] for i in range(0, SIZE, 2))
    rows += b"\x00" + packed

png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
png += chunk(b"IDAT", zlib.compress(rows, 9))
png += chunk(b"IEND", b"")

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "konchoida.png"), "wb") as f:
    f.write(png)
