#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# konchoida under Xvfb on its own accessibility bus: what a screen reader hears, in the
# order of focus (see screen_reader.py).
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)

# A private session bus, on which the accessibility bus is started on demand.
. "$here/e2e-session.sh"
on_private_bus "$0" "$@"

begin_e2e

start_xvfb "$out"
# What a screen reader sets on the bus when it starts; here without one running.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app")
focus "$wid" "the window at start"
# Debian's pyatspi belongs to the system's Python.
/usr/bin/python3 "$here/screen_reader.py" "$app" || fail "see above"
