#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Waits until a window shows the picture's vertical axis, or until it no longer does.

Usage: python3 axis_in_view.py WINDOW_ID yes|no
The axis is in view when the window shows a vertical run of at least 200 pixels of the axes'
yellow (255, 255, 0): the horizontal axis alone gives its width, the vertical one hundreds of
pixels. The window is read straight from the server every 0.1 s, up to 100 times, in this one
process. Exit code 0 once the window is as asked; 1 when it never was, with the longest run
seen; 2 on a usage or connection error. The display is taken from DISPLAY.
"""
import ctypes
import sys
import time

from wm_delete import load_xlib

IN_VIEW = 200
LOOKS = 100
ALL_PLANES = ~0 & 0xFFFFFFFFFFFFFFFF
Z_PIXMAP = 2
LSB_FIRST = 0


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


def longest_yellow_run(image):
    """The longest vertical run of yellow pixels in a 32-bit image."""
    yellow = image.red_mask | image.green_mask
    if image.byte_order == LSB_FIRST:
        pattern, phase = yellow.to_bytes(4, "little")[:3], 0
    else:
        pattern, phase = yellow.to_bytes(4, "big")[1:], 1
    stride = image.bytes_per_line
    pixels = ctypes.string_at(image.data, stride * image.height)
    best, runs = 0, {}
    for y in range(image.height):
        row = pixels[y * stride:y * stride + 4 * image.width]
        now = {}
        at = row.find(pattern)
        while at >= 0:
            if at % 4 == phase:
                x = at // 4
                now[x] = runs.get(x, 0) + 1
                best = max(best, now[x])
            at = row.find(pattern, at + 1)
        runs = now
    return best


def main(argv):
    if len(argv) != 3 or argv[2] not in ("yes", "no"):
        print("usage: axis_in_view.py WINDOW_ID yes|no", file=sys.stderr)
        return 2
    window, wanted = int(argv[1], 0), argv[2] == "yes"
    xlib = load_xlib()
    xlib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("axis_in_view.py: cannot open the display", file=sys.stderr)
        return 2
    root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    width, height, border, depth = (ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(),
                                    ctypes.c_uint())
    if not xlib.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x),
                             ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                             ctypes.byref(border), ctypes.byref(depth)):
        print(f"axis_in_view.py: no window {window}", file=sys.stderr)
        return 2
    best = 0
    for _ in range(LOOKS):
        image = xlib.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            print(f"axis_in_view.py: cannot read window {window}", file=sys.stderr)
            return 2
        if image.contents.bits_per_pixel != 32:
            print("axis_in_view.py: only 32-bit pixels are read", file=sys.stderr)
            return 2
        best = longest_yellow_run(image.contents)
        xlib.XDestroyImage(image)
        if (best >= IN_VIEW) == wanted:
            return 0
        time.sleep(0.1)
    print(f"axis_in_view.py: the longest yellow run stayed {best} pixels", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
