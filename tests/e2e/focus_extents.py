#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tabs once round konchoida's window and checks, through AT-SPI, that every control takes
the focus in its order and then lies wholly inside the window's area on the screen, scrolled
into view where the window is smaller than its contents.

Usage: focus_extents.py PID SCALE X Y WIDTH HEIGHT (the window's area in screen pixels)."""
import sys

import pyatspi

from screen_reader import ORDER, application, fail, focused, key, poll


def main(pid, scale, area):
    left, top, width, height = area
    app = poll("konchoida did not appear on the accessibility bus", lambda: application(pid), 20)
    for step, (_, name, _) in enumerate(ORDER):
        node = poll(lambda: "step %d: %r never took the focus" % (step, name),
                    lambda: (lambda n: n if n is not None and n.name == name else None)(
                        focused(app)), 5)
        # Qt reports its own, scaled units.
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x * scale, box.y * scale
        w, h = box.width * scale, box.height * scale
        inside = (x >= left - 1 and y >= top - 1 and x + w <= left + width + 1
                  and y + h <= top + height + 1)
        print("%-45r at %4.0f,%4.0f %4.0fx%-4.0f %s" % (name, x, y, w, h,
                                                       "inside" if inside else "OUTSIDE"))
        if not inside:
            fail("%r lies outside the window %dx%d+%d+%d" % (name, width, height, left, top))
        key("Tab")


if __name__ == "__main__":
    if len(sys.argv) != 7:
        print("usage: focus_extents.py PID SCALE X Y WIDTH HEIGHT", file=sys.stderr)
        sys.exit(2)
    main(int(sys.argv[1]), float(sys.argv[2]), [int(v) for v in sys.argv[3:]])
