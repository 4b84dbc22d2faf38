#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the window with the recommended curve traced to its end, under Xvfb.
# KONCHOIDA names the program (default: build/app/konchoida).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/xvfb-display.sh"
start_program_session "$root"

"$program" >"$WORK/konchoida.log" 2>&1 &
APP=$!
wid=$(find_window "$APP")
enter_recommended_values "$wid"
picture_of "$wid" "$WORK/empty.png"
xdotool key space

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# The curve is finished when the picture, no longer empty, has stopped changing.
cp "$WORK/empty.png" "$WORK/before.png"
for _ in $(seq 1 90); do
    sleep 1
    picture_of "$wid" "$WORK/now.png"
    if [ "$(differing "$WORK/before.png" "$WORK/now.png")" = "0" ] &&
        [ "$(differing "$WORK/empty.png" "$WORK/now.png")" != "0" ]; then
        break
    fi
    mv "$WORK/now.png" "$WORK/before.png"
done

mkdir -p "$root/docs"
import -window "$wid" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
