#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sets the X server's resources, as xrdb does: the RESOURCE_MANAGER property of the first
screen's root window, which programs read at their start (Xft.dpi, the screen's density).

Usage: python3 x_resources.py NAME VALUE [NAME VALUE...], e.g. Xft.dpi 144
Each goes in as "NAME:<tab>VALUE", as xrdb writes it: Qt reads Xft.dpi only so. The display is taken from DISPLAY. Exit code 0 once the server has the property, 2 on a usage
or connection error. The server must run with -noreset: it forgets its resources when its last
client goes, as this one does.
"""
import ctypes
import sys

PROP_MODE_REPLACE = 0


def main(argv):
    if len(argv) < 3 or len(argv) % 2 == 0:
        print(__doc__, file=sys.stderr)
        return 2
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_char_p, ctypes.c_int]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("x_resources: cannot open the display", file=sys.stderr)
        return 2
    pairs = zip(argv[1::2], argv[2::2])
    text = "".join(name + ":\t" + value + "\n" for name, value in pairs).encode()
    root = xlib.XDefaultRootWindow(display)
    name = xlib.XInternAtom(display, b"RESOURCE_MANAGER", 0)
    string = xlib.XInternAtom(display, b"STRING", 0)
    xlib.XChangeProperty(display, root, name, string, 8, PROP_MODE_REPLACE, text, len(text))
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
