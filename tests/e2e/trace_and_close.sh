#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real konchoida under Xvfb: types the recommended values, presses OK, waits for the curve
# and compares the picture on the screen with konchoida-render's, pixel for pixel; then leaves
# through "Konec" and the closing question and expects exit code 0.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
: "${KONCHOIDA_RENDER:?path of the konchoida-render tool}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"

begin_e2e

"$KONCHOIDA_RENDER" -o "$out/expected.png" 1000 1000 50
start_xvfb "$out"

# Arguments change nothing: had Qt seen these, the window would not be on this display.
"$KONCHOIDA" -platform offscreen -reverse >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
enter_recommended_values "$wid"
xdotool key space

# The 2000 segments take about 20 s at one segment per 10 ms.
await_picture "$out/expected.png" "the recommended curve (see $out)" 90

# Finished: nothing changes any more. A change would show; that none comes can only be seen by
# looking again a while later.
sleep 1
picture_of "$wid" "$out/actual.png"
differing=$(compare -metric AE "$out/expected.png" "$out/actual.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the picture changed after the curve was finished ($differing pixels)"

# The focus is on OK: five Tabs reach "Konec", whose question is answered Yes with Enter.
xdotool key --delay 40 Tab Tab Tab Tab Tab space
question=$(timeout 10 xdotool search --sync --onlyvisible --name '^Confirm$' | head -n 1) ||
    fail "no closing question"
focus "$question" "the closing question"
xdotool key Return

for _ in $(seq 1 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "exit code $status after Yes"
echo "PASS: the picture matches konchoida-render's, and Yes ended the program with 0"
