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

# The longest vertical run of the axes' yellow in the window: the horizontal axis alone gives
# its width, the vertical axis hundreds of pixels.
yellow_column() {
    local shot="$out/$1.png"
    import -window "$wid" "$shot"
    convert "$shot" -depth 8 "$out/$1.ppm"
    python3 - "$out/$1.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, position = [], 0
while len(fields) < 4:
    while data[position:position + 1].isspace():
        position += 1
    start = position
    while not data[position:position + 1].isspace():
        position += 1
    fields.append(data[start:position])
width, height = int(fields[1]), int(fields[2])
pixels = data[position + 1:]
stride = 3 * width
best, runs = 0, {}
for y in range(height):
    row = pixels[y * stride:(y + 1) * stride]
    now = {}
    at = row.find(b"\xff\xff\x00")
    while at >= 0:
        if at % 3 == 0:
            x = at // 3
            now[x] = runs.get(x, 0) + 1
            best = max(best, now[x])
        at = row.find(b"\xff\xff\x00", at + 1)
    runs = now
print(best)
PY
}

in_view() { [ "$(yellow_column "$1")" -ge 200 ]; }

# view yes|no NAME: waits up to 10 s until the picture's axis is in view, or out of it.
view() {
    for _ in $(seq 1 50); do
        if in_view "$2"; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
        sleep 0.2
    done
    return 1
}

# Until the axes are seen, an empty view proves nothing: the picture is first brought into
# view, and Alt+Home's view is the one at the start.
xdotool key alt+End
view yes alt-end || fail "Alt+End did not bring the picture into view"
xdotool key alt+Home
view no alt-home || fail "Alt+Home did not scroll back to the start"
xdotool key alt+Right alt+Right
view yes alt-right || fail "Alt+Right did not scroll toward the picture"

xdotool key alt+Left alt+Left
view no alt-left || fail "Alt+Left did not scroll back"
# The focus stayed on OK: five Tabs from there reach "Konec", and Space asks the question.
xdotool key Tab Tab Tab Tab Tab space
q=$(window_named '^Confirm$')
focus "$q" "the question"
xdotool key Escape
echo "PASS: the hidden picture scrolls into view from the keyboard, and back"
