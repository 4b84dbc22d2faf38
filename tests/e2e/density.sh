#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# konchoida on X servers whose Xft.dpi is 96, 110, 120, 144, 168, 192 and 240: the window
# keeps its size, 995 x 670, its picture stands where the density puts it, and once the curve
# is traced the picture read from the server is konchoida-render --density's, pixel for pixel.
# Where the contents reach past the window, Alt+End brings the picture into view; then the
# window is enlarged to show its whole contents, since the picture lies partly off the
# window's view at the larger densities. A screenshot of each window at its first size stays in
# E2E_OUT for a look.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
: "${KONCHOIDA_RENDER:?path of konchoida-render}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"
on_private_bus "$0" "$@"

begin_e2e
# The larger screen holds the whole contents at 240 dpi.
start_xvfb "$out" -screen 0 2600x1700x24

# The edge of the layout at 96 dpi at this density: the font 11 px becomes the nearest whole
# number to 11 x dpi / 96, the text "0" in it 13/11 of that, and the edges grow by text / 13.
scaled() {
    awk -v dpi="$1" -v e="$2" 'BEGIN {
        font = int(11 * dpi / 96 + 0.5); text = int(font * 13 / 11 + 0.5)
        print (text == 13 ? e : int(e * text / 13 + 0.5)) }'
}

for dpi in 96 110 120 144 168 192 240; do
    /usr/bin/python3 "$here/../tools/x_resources.py" Xft.dpi "$dpi" ||
        fail "$dpi dpi: the server's resources were not set"
    left=$(scaled "$dpi" 440)
    top=$(scaled "$dpi" 16)
    width=$(( $(scaled "$dpi" 985) - left ))
    height=$(( $(scaled "$dpi" 609) - top ))
    "$KONCHOIDA_RENDER" --density "$dpi" -o "$out/expected-$dpi.png" 30 1000 50 ||
        fail "$dpi dpi: konchoida-render failed"
    [ "$(identify -format '%wx%h' "$out/expected-$dpi.png")" = "${width}x${height}" ] ||
        fail "$dpi dpi: the tool's picture is not ${width}x${height}"

    "$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
    app=$!
    wid=$(find_window "$app") || fail "$dpi dpi: no window"
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    [ "${WIDTH}x${HEIGHT}" = "987x643" ] ||
        fail "$dpi dpi: the window is ${WIDTH}x${HEIGHT}, not 987x643 inside its frame"
    focus "$wid" "$dpi dpi"
    draw_short_curve
    import -window "$wid" "$out/window-$dpi.png"
    if [ "$dpi" -gt 96 ]; then
        # The contents reach past the window: the keyboard brings the picture into view.
        xdotool key alt+End
        /usr/bin/python3 "$here/../tools/axis_in_view.py" "$wid" yes ||
            fail "$dpi dpi: Alt+End did not bring the picture into view"
        import -window "$wid" "$out/window-$dpi-picture.png"
    fi

    xdotool windowmove --sync "$wid" 0 0 windowsize --sync "$wid" 2580 1680
    until=$((SECONDS + 30)) differing=
    while :; do
        alive || fail "$dpi dpi: konchoida ended"
        import -window "$wid" -crop "${width}x${height}+${left}+${top}" +repage "$out/actual.png"
        differing=$(compare -metric AE "$out/expected-$dpi.png" "$out/actual.png" null: 2>&1 ||
            true)
        [ "$differing" = "0" ] && break
        [ "$SECONDS" -le "$until" ] ||
            fail "$dpi dpi: the picture differs from the tool's in $differing pixels"
        sleep 0.2
    done
    echo "$dpi dpi: picture ${width}x${height} at $left,$top, the tool's"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done
