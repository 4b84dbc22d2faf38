#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb: a curve, then a further graph whose a is rejected while the
# curve for a = 0 is traced behind the message box; "Uložit animaci…" from the picture's menu
# then writes a GIF whose last frame is the picture on the screen, pixel for pixel.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
: "${KONCHOIDA_RENDER:?path of the konchoida-render tool}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"

begin_e2e
# The folder last saved to is kept in the configuration: a private one.
export XDG_CONFIG_HOME="$out/config"
rm -rf "$out"/animation.gif "$out"/again.gif "$out"/frames "$out"/no-such-folder "$out"/config
start_xvfb "$out"
"$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
focus "$wid" "the window at start"
"$KONCHOIDA_RENDER" -o "$out/short.png" 30 1000 50
draw_short_curve
await_picture "$out/short.png" "the short curve"

# The focus is on OK: four Tabs reach "Přidat další graf", which puts the focus into Edit2.
xdotool key --delay 40 Tab Tab Tab Tab space
xdotool type --delay 40 abc
xdotool key --delay 40 Tab
xdotool type --delay 40 20
xdotool key --delay 40 shift+Tab shift+Tab shift+Tab space
# The rejected a leaves a = 0 with the former b: the line y = 50 grows behind the box.
box=$(window_named '^konchoida$')
# Moved off the picture, so that the picture can be watched until the line has grown to its end.
timeout 10 xdotool windowmove --sync "$box" 0 0 || fail "could not move the box"
# The tool draws a second graph's axes again over the first curve; the window, whose OK stopped
# at the rejected a, does not: the first curve's black stays where the axes cross it.
"$KONCHOIDA_RENDER" -o "$out/second-graph.png" 30 1000 50 0 50
convert "$out/second-graph.png" "$out/short.png" -compose darken -composite "$out/second.png"
await_picture "$out/second.png" "the line of a = 0 behind the box"
focus "$box" "the box for a = abc"
xdotool key Return
await_windows 1 "the box for a = abc after Return"

# "Uložit animaci…" is the menu's third entry; from the keyboard the first is selected.
focus "$wid" "the window"
xdotool key shift+F10
await_windows 2 "the picture's menu"
xdotool key Down Down Return
dialog=$(window_named '^Uložit animaci$')
focus "$dialog" "the animation's save dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$out/animation.gif"
xdotool key Return
for _ in $(seq 1 100); do [ -s "$out/animation.gif" ] && break; sleep 0.1; done
[ -s "$out/animation.gif" ] || fail "no animation was written"
await_windows 1 "the save dialog and its progress"
kill -0 "$app" 2>/dev/null || fail "konchoida ended while saving the animation"

mkdir -p "$out/frames"
# Frames hold only what changed: put them together before taking the last.
convert "$out/animation.gif" -coalesce +adjoin "$out/frames/f%05d.png"
last=$(ls "$out/frames" | sort | tail -n 1)
frames=$(ls "$out/frames" | wc -l)
[ "$frames" -gt 2 ] || fail "the animation has only $frames frames"
# The picture stays as it is, but where the save dialog and its progress covered it the window
# repaints it only some time after they have gone (under load the screen still showed the
# dialog there): the screen is awaited rather than taken at once.
await_picture "$out/frames/$last" "the animation's last frame on the window's picture"

# save_animation NAME: "Uložit animaci…" from the keyboard's menu, NAME typed into the dialog.
save_animation() {
    focus "$wid" "the window"
    xdotool key shift+F10
    await_windows 2 "the picture's menu"
    xdotool key Down Down Return
    dialog=$(window_named '^Uložit animaci$')
    focus "$dialog" "the animation's save dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# The dialog starts in the folder last saved to: a bare name lands there.
save_animation again.gif
for _ in $(seq 1 100); do [ -s "$out/again.gif" ] && break; sleep 0.1; done
[ -s "$out/again.gif" ] || fail "the animation dialog did not start in the folder last saved to"

# A failed save is reported in the same box as the picture's, captioned with the title.
save_animation "$out/no-such-folder/a.gif"
box=$(window_named '^konchoida$')
focus "$box" "the failed save's box"
xdotool key Return
await_windows 1 "the failed save's box after Return"
kill -0 "$app" 2>/dev/null || fail "konchoida ended after a failed save"
echo "PASS: the saved animation ($frames frames) ends with the window's picture; the dialog"\
    "starts where the last save went; a failed save gets the picture's box"
