#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# konchoida on screens of other sizes and densities (scale 1, 1.5 and 2 on 1280 x 1024, and
# 1024 x 600, also at scale 2): the window lies wholly on the screen, centred by its real size,
# every control can be reached with Tab and is then in view, and the picture stays crisp. On
# the small screen at scale 2 the save dialog and the question lie wholly on the screen too.
# The screenshots stay in E2E_OUT for a look.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)

# AT-SPI tells where each control is; it needs a session bus.
. "$here/e2e-session.sh"
on_private_bus "$0" "$@"

begin_e2e

# Screen 0 is 1280 x 1024, screen 1 is 1024 x 600.
start_xvfb "$out" -screen 1 1024x600x24
display=$DISPLAY

# check NAME SCREEN SCALE SCREEN_WIDTH SCREEN_HEIGHT
check() {
    local name=$1 screen=$2 scale=$3 sw=$4 sh=$5
    export DISPLAY=$display.$screen
    QT_SCALE_FACTOR=$scale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KONCHOIDA" \
        >"$out/konchoida.log" 2>&1 &
    app=$!
    local wid X Y WIDTH HEIGHT
    wid=$(find_window "$app") || fail "$name: no window"
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$name: window ${WIDTH}x${HEIGHT} at $X,$Y on ${sw}x${sh}"

    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$sw" ] &&
        [ $((Y + HEIGHT)) -le "$sh" ] || fail "$name: the window runs off the screen"
    # Centred by its outer size (the frame is 8 x 27 at scale 1), where it fits.
    local left top
    left=$(awk -v s="$sw" -v w="$WIDTH" -v f="$scale" 'BEGIN { v = (s - w - 8 * f) / 2; print (v < 0 ? 0 : v) }')
    top=$(awk -v s="$sh" -v h="$HEIGHT" -v f="$scale" 'BEGIN { v = (s - h - 27 * f) / 2; print (v < 0 ? 0 : v) }')
    awk -v x="$X" -v y="$Y" -v l="$left" -v t="$top" \
        'BEGIN { exit !((x - l) ^ 2 <= 4 && (y - t) ^ 2 <= 4) }' ||
        fail "$name: the window is not centred (expected about $left,$top)"

    focus "$wid" "$name"
    /usr/bin/python3 "$here/focus_extents.py" "$app" "$scale" "$X" "$Y" "$WIDTH" "$HEIGHT" ||
        fail "$name: a control cannot be reached"
    import -window root "$out/$name.png"
}

stop_app() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}

# At 96 dpi exactly as laid out.
check scale-1 0 1 1280 1024
eval "$(xdotool getwindowgeometry --shell "$(find_window "$app")" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
[ "$X,$Y,$WIDTH,$HEIGHT" = "142,177,987,643" ] || fail "scale 1: the window moved or changed size"
stop_app

# At 1.5 the picture is drawn with whole raster pixels: only its own three colours.
check scale-1.5 0 1.5 1280 1024
xdotool key --delay 40 Tab Tab Tab Tab Tab Tab Tab
draw_short_curve
eval "$(xdotool getwindowgeometry --shell "$(find_window "$app")" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
# Looked at until the curve's black has come, up to 10 s: a blurred picture never has only these.
for _ in $(seq 1 50); do
    import -window root -crop "$((WIDTH - 660))x889+$((X + 660))+$((Y + 24))" +repage "$out/picture-1.5.png"
    colours=$(convert "$out/picture-1.5.png" -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
    [ "$colours" = "#000000 #FFFF00 #FFFFFF " ] && break
    sleep 0.2
done
[ "$colours" = "#000000 #FFFF00 #FFFFFF " ] ||
    fail "scale 1.5: the picture is not crisp; its colours are $colours"
import -window root "$out/scale-1.5-curve.png"
stop_app

check scale-2 0 2 1280 1024
stop_app
check small-screen 1 1 1024 600
stop_app

# on_screen NAME WINDOW: the window lies wholly on the 1024 x 600 screen.
on_screen() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$2" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$1: ${WIDTH}x${HEIGHT} at $X,$Y"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] &&
        [ $((Y + HEIGHT)) -le 600 ] || fail "$1 runs off the screen: ${WIDTH}x${HEIGHT} at $X,$Y"
}

check small-screen-2 1 2 1024 600
# focus_extents.py went round to Edit1.
draw_short_curve
# F10: the picture's menu, its first item selected: "Uložit obrázek jako…".
xdotool key F10
await_windows 2 "the picture's menu"
xdotool key Return
dialog=$(window_named '^Uložit obrázek jako$')
# Placed and sized by the time it takes the focus.
focus "$dialog" "the save dialog"
import -window root "$out/small-screen-2-save.png"
on_screen "the save dialog" "$dialog"
xdotool key Escape
await_windows 1 "the save dialog after Escape"
# Without a window manager the focus comes back only when given. From OK five Tabs reach
# "Konec".
focus "$(find_window "$app")" "the window after the save dialog"
xdotool key --delay 40 Tab Tab Tab Tab Tab space
question=$(window_named '^Confirm$')
on_screen "the question" "$question"
xdotool key Escape
stop_app
echo "PASS: the window fits, is centred and can be used at scale 1, 1.5, 2 and on 1024 x 600, and its dialogs fit there at scale 2"
