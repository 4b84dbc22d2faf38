#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends a window the close request that a window manager sends: a WM_DELETE_WINDOW
ClientMessage of the WM_PROTOCOLS kind, as for a click on its close box.

Usage: python3 wm_delete.py WINDOW_ID [COUNT]
WINDOW_ID is decimal or 0x-hex (as xdotool prints it); COUNT requests (default 1) go out
back to back in one flush. The display is taken from DISPLAY. Exit code 0 once the server
has the requests, 2 on a usage or connection error.
"""
import ctypes
import sys

CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0
CURRENT_TIME = 0


class ClientMessageData(ctypes.Union):
    _fields_ = [("b", ctypes.c_char * 20), ("s", ctypes.c_short * 10), ("l", ctypes.c_long * 5)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ClientMessageData),
    ]


class XEvent(ctypes.Union):
    # Xlib's XEvent is padded to 24 longs; XSendEvent copies the whole union.
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    """Xlib through ctypes, with the calls this file and its users make declared."""
    # By its soname: looking the library up would start ldconfig each time, a process more
    # for every request on a busy machine.
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.restype = ctypes.c_int
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def send_close_requests(xlib, display, window, count):
    """Queues COUNT close requests for WINDOW, back to back; the caller flushes or syncs."""
    protocols = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = protocols
    event.xclient.format = 32
    event.xclient.data.l[0] = delete
    event.xclient.data.l[1] = CURRENT_TIME
    return all(xlib.XSendEvent(display, window, 0, NO_EVENT_MASK, ctypes.byref(event))
               for _ in range(count))


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: wm_delete.py WINDOW_ID [COUNT]", file=sys.stderr)
        return 2
    try:
        window = int(argv[1], 0)
        count = int(argv[2]) if len(argv) == 3 else 1
    except ValueError:
        print("wm_delete.py: WINDOW_ID and COUNT must be numbers", file=sys.stderr)
        return 2
    if window <= 0 or count < 1:
        print("wm_delete.py: WINDOW_ID and COUNT must be positive", file=sys.stderr)
        return 2

    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        print("wm_delete.py: cannot open the display", file=sys.stderr)
        return 2
    sent = send_close_requests(xlib, display, window, count)
    # XSync, not XFlush: a window that does not exist is reported before we leave.
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)
    return 0 if sent else 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
