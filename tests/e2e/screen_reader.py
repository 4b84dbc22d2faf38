#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads konchoida's window through AT-SPI as a screen reader does: the name (and the
description of the entry fields) of every control in the order of focus, driven with Tab,
and the picture's name and description before and while a curve is traced.

Usage: screen_reader.py PID (under the same session bus and DISPLAY as the program)."""
import subprocess
import sys
import time

import pyatspi

BRACKETS = "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení."
# In the order of focus: role, name, description.
ORDER = [
    (pyatspi.ROLE_TEXT, "Zadejte horní hodnotu parametru  t [1000] ", BRACKETS),
    (pyatspi.ROLE_PUSH_BUTTON, "OK", ""),
    (pyatspi.ROLE_PUSH_BUTTON, "Nové zadání", ""),
    (pyatspi.ROLE_TEXT, "Zadejte a [1000]", BRACKETS),
    (pyatspi.ROLE_TEXT, "Zadejte b [50]", "Vše funguje pro b<>0."),
    (pyatspi.ROLE_PUSH_BUTTON, "Přidat další graf", ""),
    (pyatspi.ROLE_PUSH_BUTTON, "Konec", ""),
]
PICTURE = "Obrázek konchoidy"
NO_CURVE = "Zatím není nakreslena žádná křivka."
TRACING = "Nakreslená křivka: a = 1000, b = 50, t od -1000 do 1000, kreslí se."


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def poll(what, probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value is not None:
            return value
        if time.monotonic() > deadline:
            fail(what() if callable(what) else what)
        time.sleep(0.1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(app, test):
    for node in walk(app):
        try:
            if test(node):
                return node
        except Exception:
            continue
    return None


def focused(app):
    return find(app, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED)
                and n.getRole() != pyatspi.ROLE_FRAME)


def describe(node):
    return "%s %r (%r)" % (node.getRoleName(), node.name, node.description)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def main(pid):
    app = poll("konchoida did not appear on the accessibility bus", lambda: application(pid), 20)
    # Edit1 has the focus at the start; seven Tabs go round to it again.
    for step in range(len(ORDER) + 1):
        role, name, description = ORDER[step % len(ORDER)]
        heard = []

        def named_focus():
            node = focused(app)
            heard[:] = [describe(node) if node is not None else "nothing"]
            return node if node is not None and node.name == name else None

        node = poll(lambda: "step %d: expected %r, heard %s" % (step, name, heard[0]),
                    named_focus, 5)
        if node.getRole() != role or node.description != description:
            fail("step %d: heard %s, expected %r (%r)" % (step, describe(node), name,
                                                         description))
        print("focus %d: %s" % (step, describe(node)))
        if step < len(ORDER):
            key("Tab")

    picture = find(app, lambda n: n.name == PICTURE)
    if picture is None:
        fail("the picture has no name %r" % PICTURE)
    if picture.getRole() != pyatspi.ROLE_IMAGE or picture.description != NO_CURVE:
        fail("the picture reads %s before any curve" % describe(picture))
    print("picture: " + describe(picture))

    # The recommended values and OK: the description tells of the curve being traced.
    for text, keys in (("1000", ["Tab", "Tab", "Tab"]), ("1000", ["Tab"]), ("50", [])):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
        for k in keys:
            key(k)
    for k in ("shift+Tab", "shift+Tab", "shift+Tab", "space"):
        key(k)
    poll(lambda: "the picture's description did not follow the curve: " + describe(picture),
         lambda: True if picture.description == TRACING else None, 10)
    print("picture: " + describe(picture))
    print("PASS: every control and the picture are named as a screen reader needs")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: screen_reader.py PID", file=sys.stderr)
        sys.exit(2)
    main(int(sys.argv[1]))
