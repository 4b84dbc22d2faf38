#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The usual conventions of the real program: --version and --help; no image-format plugin
# loaded at start; the picture's menu under Xvfb saves a file equal to konchoida-render's,
# copies the picture to the clipboard, and reports a save that cannot be written in a box.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
: "${KONCHOIDA_RENDER:?path of the konchoida-render tool}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"

begin_e2e
# The folder last saved to is kept in the configuration: a private one.
export XDG_CONFIG_HOME="$out/config"
rm -rf "$out"/saved* "$out"/clip.png "$out"/no-such-folder "$out"/k.gif "$out"/config

# --version and --help answer on standard output with 0, without a display.
for args in "--version" "-reverse --version" "--help"; do
    # shellcheck disable=SC2086
    text=$(env -u DISPLAY "$KONCHOIDA" $args) || fail "konchoida $args: exit code $?"
    case "$args" in
    *--version) [ "$text" = "konchoida $(sed -n 's/^project(konchoida VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")" ] ||
        fail "konchoida $args printed: $text" ;;
    *) grep -q -- '--version' <<<"$text" && grep -q '^Použití: konchoida' <<<"$text" ||
        fail "konchoida --help printed: $text" ;;
    esac
done

"$KONCHOIDA_RENDER" -o "$out/expected.png" 30 1000 50
start_xvfb "$out"
"$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
focus "$wid" "the window at start"
! grep -q '/imageformats/' "/proc/$app/maps" || fail "an image-format plugin was loaded at start"
[ "$(xdotool getwindowname "$wid")" = "Konchoida Nicomédova" ] || fail "the window's title changed"

# A short curve, finished in well under a second.
draw_short_curve
await_picture "$out/expected.png" "the short curve"

# save PATH: "Uložit obrázek jako…" from the keyboard's menu, the name typed into the dialog.
save() {
    focus "$wid" "the window"
    xdotool key shift+F10
    await_windows 2 "the picture's menu"
    # From the keyboard the menu opens with its first entry selected.
    xdotool key Return
    local dialog
    dialog=$(window_named '^Uložit obrázek jako$')
    focus "$dialog" "the save dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

save "$out/saved.png"
for _ in $(seq 1 50); do [ -s "$out/saved.png" ] && break; sleep 0.1; done
same_picture() {
    [ "$(identify -format '%m %wx%h' "$2")" = "PNG 545x593" ] &&
        [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}
same_picture "$out/expected.png" "$out/saved.png" ||
    fail "the saved picture differs from konchoida-render's"
# A name without a suffix takes the chosen type's.
save "$out/saved-unsuffixed"
for _ in $(seq 1 50); do [ -s "$out/saved-unsuffixed.png" ] && break; sleep 0.1; done
[ ! -e "$out/saved-unsuffixed" ] && same_picture "$out/expected.png" "$out/saved-unsuffixed.png" ||
    fail "a name without a suffix was not saved as PNG with its suffix"

# A suffix the dialog cannot write is refused with a box, and the dialog comes back; no file.
save "$out/k.gif"
box=$(window_named '^konchoida$')
focus "$box" "the box for k.gif"
xdotool key Return
dialog=$(window_named '^Uložit obrázek jako$')
focus "$dialog" "the save dialog again"
xdotool key Escape
await_windows 1 "the save dialog after Escape"
[ ! -e "$out/k.gif" ] || fail "PNG data was written under k.gif"

# "Kopírovat obrázek" from a right click on the picture; the clipboard gives it back.
xdotool mousemove --window "$wid" 700 300 click 3
await_windows 2 "the picture's menu from the mouse"
xdotool key Down Down Return
await_windows 1 "the picture's menu after Return"
for _ in $(seq 1 50); do
    xclip -selection clipboard -t image/png -o >"$out/clip.png" 2>/dev/null && break
    sleep 0.1
done
[ -s "$out/clip.png" ] || fail "nothing on the clipboard"
same_picture "$out/expected.png" "$out/clip.png" ||
    fail "the clipboard's picture differs from konchoida-render's"

# Where nothing can be written, a box says so and the program goes on.
save "$out/no-such-folder/picture.png"
box=$(window_named '^konchoida$')
focus "$box" "the failed save's box"
xdotool key Return
await_windows 1 "the failed save's box after Return"
kill -0 "$app" 2>/dev/null || fail "konchoida ended after a failed save"
[ ! -e "$out/no-such-folder" ] || fail "a folder appeared for the failed save"
echo "PASS: --version, --help, no plugin at start; save, copy and a failed save from the picture's menu"
