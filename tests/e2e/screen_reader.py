#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads konchoida's window through AT-SPI as a screen reader does: the window as a frame with
its title, the name (and the description of the entry fields) of every control in the order
of focus, driven with Tab, the picture's name and description before and while a curve is
traced, the announcements a screen reader speaks when a curve starts, when it is finished and
when it stops on an error (notifications that show, away from the focus, each keeping its own
text), withdrawn by "Nové zadání", and the picture's menu opened from the keyboard with its
name and its first item selected, after its window is activated, never before; in an entry
field the Menu key opens the field's own menu.

Usage: screen_reader.py PID (under the same session bus and DISPLAY as the program)."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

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
TITLE = "Konchoida Nicomédova"
ANNOUNCED = [
    "Kreslí se křivka a = 1000, b = 50, t od -1000 do 1000.",
    "Kreslí se křivka a = 1000, b = 50, t od -30 do 30.",
    "Křivka a = 1000, b = 50, t od -30 do 30 je dokončena.",
]
# After "Nové zadání": a curve of two segments, then one that fails at once.
ANNOUNCED_AFTER = [
    "Kreslí se křivka a = 1000, b = 50, t od -1 do 1.",
    "Křivka a = 1000, b = 50, t od -1 do 1 je dokončena.",
    "Kreslení křivky a = 1000, b = 50, t od minus nekonečno do nekonečno se zastavilo.",
]
# With the construction shown: the description, and how the finished loop is announced.
FACTS_SHOWN = ("Nakreslená křivka: a = 1000, b = 50, t od -3 do 3, dokončena. "
               "a = 1000, b = 50, t od -3 do 3: vnější větev",
               "asymptota y = 50")
LOOP_FINISHED = ("Křivka a = -1000, b = 50, t od -3 do 3 je dokončena. "
                 "a = -1000, b = 50, t od -3 do 3: vnitřní větev",
                 "smyčka přes pól, kterým prochází při t = ±998.75")
MENU = "Nabídka obrázku"
FIRST_ITEM = "Uložit obrázek jako…"

# What a screen reader would speak of the notifications that showed, in order.
announcements = []
# The objects that took the focus, as role, name and the name of their parent, and the windows
# activated, as ("activate", name), in the order they came.
focus_events = []


# The menus that showed, by name.
menus_shown = []


def on_showing(event):
    try:
        if event.source.getRole() == pyatspi.ROLE_POPUP_MENU and event.detail1 == 1:
            menus_shown.append(event.source.name)
        if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            # A screen reader may speak a notification that hides as well: none must.
            announcements.append(event.source.name if event.detail1 == 1 else "hidden")
    except Exception:
        pass


def on_focus(event):
    try:
        if event.detail1 == 1:
            parent = event.source.parent
            focus_events.append((event.source.getRole(), event.source.name,
                                 parent.name if parent is not None else None,
                                 parent.getRole() if parent is not None else None))
    except Exception:
        pass


def on_activate(event):
    try:
        focus_events.append(("activate", event.source.name, None, None))
    except Exception:
        pass


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def poll(what, probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        # Events from the bus arrive through GLib's main context.
        while GLib.MainContext.default().iteration(False):
            pass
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


def draw_curve(t):
    """From Edit1: the bound t, a = 1000 and b = 50, then OK; the focus ends on OK."""
    subprocess.run(["xdotool", "type", "--delay", "40", t], check=True)
    for k in ("Tab", "Tab", "Tab"):
        key(k)
    subprocess.run(["xdotool", "type", "--delay", "40", "1000"], check=True)
    key("Tab")
    subprocess.run(["xdotool", "type", "--delay", "40", "50"], check=True)
    for k in ("shift+Tab", "shift+Tab", "shift+Tab", "space"):
        key(k)


def main(pid):
    app = poll("konchoida did not appear on the accessibility bus", lambda: application(pid), 20)
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_activate, "window:activate")
    window = app[0]
    if window.getRole() != pyatspi.ROLE_FRAME or window.name != TITLE:
        fail("the window reads as %s, expected a frame %r" % (describe(window), TITLE))
    print("window: " + describe(window))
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

    # The focus is on OK. "Nové zadání" starts over; a short curve is finished at once.
    key("Tab")
    key("space")
    poll(lambda: "Nové zadání left the description " + describe(picture),
         lambda: True if picture.description == NO_CURVE else None, 10)
    draw_curve("30")
    poll(lambda: "announced %r, expected %r" % (announcements, ANNOUNCED),
         lambda: True if announcements == ANNOUNCED else None, 10)
    print("announced: %r" % announcements)
    node = focused(app)
    if node is None or node.name != "OK":
        fail("the announcements moved the focus to %s" % (describe(node) if node else "nothing"))

    # The picture's menu from the keyboard: its first item takes the focus at once, in a menu
    # with a name.
    del focus_events[:]
    key("shift+F10")

    def first_item():
        for role, name, parent, parent_role in focus_events:
            if role == pyatspi.ROLE_MENU_ITEM:
                return (name, parent, parent_role)
        return None

    name, parent, parent_role = poll(lambda: "no menu item took the focus: %r" % focus_events,
                                     first_item, 5)
    if name != FIRST_ITEM or parent != MENU:
        fail("the menu's first focus went to %r in %r, expected %r in %r"
             % (name, parent, FIRST_ITEM, MENU))
    # A window activated after the item would be read out over it. Its coming is an event, its
    # absence is not: looked for a while.
    time.sleep(1)
    poll("", lambda: True)
    at = next(i for i, event in enumerate(focus_events) if event[0] == pyatspi.ROLE_MENU_ITEM)
    late = [event for event in focus_events[at + 1:] if event[0] == "activate"]
    if late:
        fail("a window was activated after the menu's first item: %r" % focus_events)
    print("menu: %r (%s), first item %r; events %r" % (parent, parent_role, name, focus_events))
    key("Escape")

    # "Nové zadání" withdraws what was told of the wiped curves.
    key("Tab")
    key("space")
    poll(lambda: "announcements stayed after Nové zadání",
         lambda: True if find(app, lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION) is None
         else None, 5)
    del announcements[:]

    # A curve of two segments: its start and its end, each heard with its own text; then a
    # curve that stops at its first segment, with its error box closed.
    draw_curve("1")
    poll(lambda: "announced %r, expected %r" % (announcements, ANNOUNCED_AFTER[:2]),
         lambda: True if announcements == ANNOUNCED_AFTER[:2] else None, 10)
    key("shift+Tab")
    subprocess.run(["xdotool", "type", "--delay", "40", "1e5120"], check=True)
    key("Tab")
    key("space")
    poll(lambda: "announced %r, expected %r" % (announcements, ANNOUNCED_AFTER),
         lambda: True if announcements == ANNOUNCED_AFTER else None, 10)
    print("announced: %r" % announcements)
    # The error report, captioned with the program's name: its OK closes it.
    def report():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^konchoida$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    box = poll("no error report", report, 5)
    subprocess.run(["timeout", "10", "xdotool", "windowfocus", "--sync", box], check=True)
    key("Return")
    poll("the error report stayed open", lambda: True if report() is None else None, 5)
    # Without a window manager the focus goes back to the window only when it is given.
    main_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                  "^" + TITLE + "$"], capture_output=True, text=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", main_window[0]], check=True)

    # In an entry field the Menu key opens the field's own menu, not the picture's.
    poll(lambda: "the focus did not come back to OK: %s, boxes %r" % (
             describe(focused(app)) if focused(app) else "nothing", report()),
         lambda: True if (focused(app) is not None and focused(app).name == "OK") else None, 5)
    key("shift+Tab")
    poll("the focus did not go to the first field",
         lambda: True if (focused(app) is not None and focused(app).name == ORDER[0][1])
         else None, 5)
    del menus_shown[:]
    key("Menu")
    poll(lambda: "the Menu key in a field opened no menu of its own: %r" % menus_shown,
         lambda: True if menus_shown else None, 5)
    if MENU in menus_shown:
        fail("the Menu key in a field opened the picture's menu: %r" % menus_shown)
    print("Menu key in a field: menus %r" % menus_shown)
    key("Escape")

    # "Ukázat konstrukci" from the picture's menu: from now on the description and a finished
    # curve's announcement end with each curve's description.
    key("Tab")
    key("Tab")
    key("space")
    poll(lambda: "Nové zadání left the description " + describe(picture),
         lambda: True if picture.description == NO_CURVE else None, 10)
    draw_curve("3")
    poll(lambda: "the short curve was not described as finished: " + describe(picture),
         lambda: True if picture.description.endswith("dokončena.") else None, 10)
    key("F10")
    for k in ("Down", "Down", "Down", "Return"):
        key(k)
    poll(lambda: "the construction added no curve description: " + describe(picture),
         lambda: True if picture.description.startswith(FACTS_SHOWN[0]) and
         FACTS_SHOWN[1] in picture.description else None, 10)
    print("picture with the construction: " + describe(picture))
    del announcements[:]
    # "Přidat další graf" (four Tabs from OK), a = -1000 and b = 50, OK.
    for k in ("Tab", "Tab", "Tab", "Tab", "space"):
        key(k)
    subprocess.run(["xdotool", "type", "--delay", "40", "--", "-1000"], check=True)
    key("Tab")
    subprocess.run(["xdotool", "type", "--delay", "40", "50"], check=True)
    for k in ("shift+Tab", "shift+Tab", "shift+Tab", "space"):
        key(k)
    poll(lambda: "announced %r, expected the loop's description" % announcements,
         lambda: True if announcements and announcements[-1].startswith(LOOP_FINISHED[0]) and
         LOOP_FINISHED[1] in announcements[-1] else None, 10)
    print("announced: %r" % announcements[-1])
    print("PASS: every control and the picture are named, the curves are announced and the "
          "menus open, as a screen reader needs")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: screen_reader.py PID", file=sys.stderr)
        sys.exit(2)
    main(int(sys.argv[1]))
