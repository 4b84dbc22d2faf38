#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# At scale 2 on 1280 x 1024 the window shows only part of its contents. From the keyboard
# alone the hidden picture comes into view (Alt+End, Alt+Right) and goes again (Alt+Home),
# with the focus left where it was. The picture's vertical axis stands for "in view".
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"
on_private_bus "$0" "$@"

begin_e2e
start_xvfb "$out"
QT_SCALE_FACTOR=2 "$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
focus "$wid" "the window at start"
draw_short_curve

# view yes|no WHY: waits until the picture's vertical axis is in view, or out of it, reading
# the window straight from the server in one process of Debian's Python (see the tool).
view() {
    /usr/bin/python3 "$here/../tools/axis_in_view.py" "$wid" "$1" || fail "$2"
}

# Until the axes are seen, an empty view proves nothing: the picture is first brought into
# view, and Alt+Home's view is the one at the start.
xdotool key alt+End
view yes "Alt+End did not bring the picture into view"
xdotool key alt+Home
view no "Alt+Home did not scroll back to the start"
xdotool key alt+Right alt+Right
view yes "Alt+Right did not scroll toward the picture"

xdotool key alt+Left alt+Left
view no "Alt+Left did not scroll back"
# The focus stayed on OK: five Tabs from there reach "Konec", and Space asks the question.
xdotool key Tab Tab Tab Tab Tab space
q=$(window_named '^Confirm$')
focus "$q" "the question"
xdotool key Escape
echo "PASS: the hidden picture scrolls into view from the keyboard, and back"
