#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends a window close requests and keeps the history of the screen's top-level windows, so
that a test waits for what it expects to see instead of looking a while for what it must not
see: at the end the whole history, from the start to the program's last window, shows whether
a question ever came that nothing had asked for, or two at once, or the window went without a
Yes.

Usage: python3 question_history.py LOG
The display is taken from DISPLAY; LOG receives the history as it grows. Reads one command a
line on standard input and answers each with one line, "ok [VALUE]" or "fail REASON":

  window WID            the program's main window
  ask WHAT              the next step (a key press, say) must bring the question
  close ask|during COUNT WHAT
                        sends COUNT close requests to the main window back to back: "ask"
                        when they must bring the question, "during" while it is open, when
                        they must bring nothing
  question WHAT         waits for the question and answers with its window id
  probe WHAT            the next step (a key press, say) must open some other window and
                        no question
  other WHAT            waits for that window and answers with its id
  hidden WID WHAT       waits until the window WID is no longer shown
  verdict WHAT          the step WHAT failed: answers "fail" with what the history adds
  yes WHAT              the next step answers Yes: from here on the window may go
  end WHAT              waits until the main window is destroyed and checks the history

A step is marked after a round trip to the server, so it stands in the history after every
window change the server made before it, and before every change that answers it.
"""
import ctypes
import select
import sys
import time

from wm_delete import XEvent, load_xlib, send_close_requests

QUESTION_TITLE = "Confirm"
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 17, 18, 19
ANY_PROPERTY_TYPE = 0
# A bound for failing only; every wait ends as soon as what it waits for has happened.
WAIT_SECONDS = 30


class WindowEvent(ctypes.Structure):
    # The common head of MapNotify, UnmapNotify and DestroyNotify as the root reports them.
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
    ]


class Screen:
    def __init__(self, log):
        self.xlib = load_xlib()
        x = self.xlib
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        # A window may be gone by the time its name is read: that error is no reason to stop.
        self.errors = 0
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._on_error = handler_type(self._count_error)
        x.XSetErrorHandler(self._on_error)

        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("question_history.py: cannot open the display")
        x.XSelectInput(self.display, x.XDefaultRootWindow(self.display),
                       SUBSTRUCTURE_NOTIFY_MASK)
        x.XSync(self.display, 0)
        self.log = log
        self.history = []
        self.names = {}
        self.shown = set()
        self.destroyed = set()
        self.main = None
        self.title_atoms = [x.XInternAtom(self.display, b"_NET_WM_NAME", 0),
                            x.XInternAtom(self.display, b"WM_NAME", 0)]

    def _count_error(self, _display, _event):
        self.errors += 1
        return 0

    def title(self, window):
        for atom in self.title_atoms:
            kind, size, count, after = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(),
                                        ctypes.c_ulong())
            data = ctypes.c_void_p()
            status = self.xlib.XGetWindowProperty(
                self.display, window, atom, 0, 256, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                ctypes.byref(data))
            if status != 0 or not data.value:
                continue
            text = ctypes.string_at(data.value, count.value) if size.value == 8 else b""
            self.xlib.XFree(data)
            if text:
                return text.decode("utf-8", "replace")
        return ""

    def note(self, *entry):
        self.history.append(entry)
        print(" ".join(str(part) for part in entry), file=self.log, flush=True)

    def take_events(self):
        event = XEvent()
        while self.xlib.XPending(self.display):
            self.xlib.XNextEvent(self.display, ctypes.byref(event))
            head = ctypes.cast(ctypes.byref(event), ctypes.POINTER(WindowEvent)).contents
            window = head.window
            if head.type == MAP_NOTIFY:
                self.names[window] = self.title(window)
                self.shown.add(window)
                self.note("map", window, self.names[window])
            elif head.type == UNMAP_NOTIFY:
                self.shown.discard(window)
                self.note("unmap", window, self.names.get(window, ""))
            elif head.type == DESTROY_NOTIFY:
                self.shown.discard(window)
                self.destroyed.add(window)
                self.note("destroy", window, self.names.get(window, ""))

    def round_trip(self):
        self.xlib.XSync(self.display, 0)
        self.take_events()

    def questions(self):
        return sorted(w for w in self.shown if self.names.get(w) == QUESTION_TITLE)

    def others(self):
        return sorted(w for w in self.shown
                      if w != self.main and self.names.get(w) != QUESTION_TITLE)

    def main_gone(self):
        return self.main in self.destroyed or (self.main is not None and
                                               self.main not in self.shown)

    def wait(self, done):
        """Waits on the server's events until done() holds; False after WAIT_SECONDS."""
        until = time.monotonic() + WAIT_SECONDS
        connection = self.xlib.XConnectionNumber(self.display)
        while True:
            self.take_events()
            if done():
                return True
            left = until - time.monotonic()
            if left <= 0:
                return False
            select.select([connection], [], [], left)

    def mark(self, kind, what):
        self.round_trip()
        self.note(kind, what)

    def close(self, kind, count, what):
        if self.main is None:
            return "no main window yet"
        self.mark(kind, what)
        errors = self.errors
        sent = send_close_requests(self.xlib, self.display, self.main, count)
        # The sync alone, before any window is named: only an error of the sending counts.
        self.xlib.XSync(self.display, 0)
        failed = not sent or self.errors != errors
        self.take_events()
        return f"{what}: could not send" if failed else None


def verify(history, main, complete=True):
    """Replays the history: None when every question answered a step that asked for it, one at
    a time, and the main window stayed until a Yes; else what went wrong. A history not yet
    complete may still owe the last step its question."""
    step, waiting, open_questions, yes = "the start", None, set(), False
    for kind, *rest in history:
        if kind == "ask":
            if waiting:
                return f"{waiting}: no question came"
            step = waiting = rest[0]
        elif kind in ("during", "probe", "yes"):
            step = rest[0]
            yes = yes or kind == "yes"
        elif kind == "map" and rest[1] == QUESTION_TITLE:
            if open_questions:
                return f"{step}: two questions at once"
            if not waiting:
                return f"{step}: a further question, which nothing asked for"
            open_questions.add(rest[0])
            waiting = None
        elif kind in ("unmap", "destroy"):
            open_questions.discard(rest[0])
            if rest[0] == main and not yes:
                return f"{step}: konchoida's window went without Yes"
    return f"{waiting}: no question came" if waiting and complete else None


def answer(screen, words):
    command, what = words[0], " ".join(words[1:])
    if command == "window":
        screen.main = int(words[1], 0)
        screen.round_trip()
        return "ok"
    if command in ("ask", "probe", "yes"):
        screen.mark(command, what)
        return "ok"
    if command == "close" and len(words) >= 4 and words[1] in ("ask", "during"):
        what = " ".join(words[3:])
        problem = screen.close(words[1], int(words[2]), what)
        return failure(screen, problem) if problem else "ok"
    if command == "question":
        screen.wait(lambda: screen.questions() or screen.main_gone())
        found = screen.questions()
        if len(found) > 1:
            return failure(screen, f"{what}: {len(found)} questions at once")
        if found:
            return f"ok {found[0]}"
        if screen.main_gone():
            return failure(screen, f"{what}: konchoida's window went before asking")
        return failure(screen, f"{what}: no question within {WAIT_SECONDS} s")
    if command == "other":
        screen.wait(lambda: screen.others() or screen.questions() or screen.main_gone())
        found = screen.others()
        if found and not screen.questions():
            return f"ok {found[0]}"
        return failure(screen, f"{what}: the window that should open did not")
    if command == "hidden" and len(words) >= 2:
        window, what = int(words[1], 0), " ".join(words[2:])
        if screen.wait(lambda: window not in screen.shown):
            return "ok"
        return failure(screen, f"{what}: the window {window} stayed open")
    if command == "verdict":
        return failure(screen, what)
    if command == "end":
        # The server destroys the window at the latest when the program's connection ends,
        # after everything the program asked of it: the history is complete from here on.
        if not screen.wait(lambda: screen.main in screen.destroyed):
            return failure(screen, f"{what}: konchoida's window stayed")
        problem = verify(screen.history, screen.main)
        return f"fail {problem}" if problem else "ok"
    return f"fail unknown command: {' '.join(words)}"


def failure(screen, problem):
    """A failed step, with what the history so far says where it knows more."""
    screen.round_trip()
    found = verify(screen.history, screen.main, complete=False)
    return f"fail {found} (and then {problem})" if found else f"fail {problem}"


def main(argv):
    if len(argv) != 2:
        print("usage: question_history.py LOG", file=sys.stderr)
        return 2
    with open(argv[1], "w", encoding="utf-8") as log:
        screen = Screen(log)
        print("ok", flush=True)
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            reply = answer(screen, words)
            print(reply, flush=True)
            if words[0] == "end":
                break
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
