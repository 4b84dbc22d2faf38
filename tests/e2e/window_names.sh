#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The names the desktop reads, from the X server's properties, for program files of three
# names: the window's icon name, which a task bar labels its button with, is the application
# title (WM_ICON_NAME and _NET_WM_ICON_NAME), and the information box is captioned with it
# (WM_NAME and _NET_WM_NAME), an empty title included; the window's caption stays its own.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"
on_private_bus "$0" "$@"

begin_e2e
start_xvfb "$out"
mkdir -p "$out/bin"

# prop WINDOW NAME: the property's text, "<none>" when the window has no such property.
prop() {
    local line
    line=$(xprop -id "$1" "$2")
    case $line in
    *"= "*) line=${line#*= }; line=${line#\"}; echo "${line%\"}" ;;
    *) echo "<none>" ;;
    esac
}

# expect WHAT ACTUAL EXPECTED
expect() {
    [ "$2" = "$3" ] || fail "$1 is \"$2\", not \"$3\""
}

while IFS='|' read -r file title; do
    cp "$KONCHOIDA" "$out/bin/$file"
    "$out/bin/$file" >"$out/konchoida.log" 2>&1 &
    app=$!
    wid=$(find_window "$app") || fail "$file: no window"
    expect "$file: the window's WM_ICON_NAME" "$(prop "$wid" WM_ICON_NAME)" "$title"
    expect "$file: the window's _NET_WM_ICON_NAME" "$(prop "$wid" _NET_WM_ICON_NAME)" "$title"
    expect "$file: the window's _NET_WM_NAME" "$(prop "$wid" _NET_WM_NAME)" "Konchoida Nicomédova"

    # OK with the fields empty: the information box about the upper bound.
    focus "$wid" "$file"
    xdotool key Tab space
    await_windows 2 "$file: the information box"
    box=$(xdotool search --onlyvisible --pid "$app" | grep -vx "$wid" | head -n 1)
    expect "$file: the box's WM_NAME" "$(prop "$box" WM_NAME)" "$title"
    expect "$file: the box's _NET_WM_NAME" "$(prop "$box" _NET_WM_NAME)" "$title"
    echo "$file: icon name and box caption \"$title\""
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done <<'EOF'
konchoida|konchoida
PLOTTER.V2|Plotter
.konchoida|
EOF
