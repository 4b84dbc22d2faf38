#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Close requests as a window manager sends them (WM_DELETE_WINDOW), under Xvfb with no window
# manager: each goes through the one question, never two questions at once, and only Yes ends
# the program, with exit code 0.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"

begin_e2e

send_close() { python3 "$here/../tools/wm_delete.py" "$wid" "${1:-1}" || fail "could not send"; }

# Waits for the question and checks, a while later (second argument, default 0.3 s), that it
# is the only one; prints its window id.
one_question() {
    local found
    found=$(await_question "$1") || exit 1
    # A second question would show; that none does can only be seen by looking a while.
    sleep "${2:-0.3}"
    found=$(questions)
    [ "$(echo "$found" | wc -l)" -eq 1 ] || fail "$1: two questions at once"
    echo "$found"
}

# Checks that no question turns up and the program runs on.
still_running() {
    # Bounded for the same reason: an end or a question would show, their absence cannot.
    sleep "${2:-0.5}"
    alive || fail "$1: konchoida ended without Yes"
    [ -z "$(questions)" ] || fail "$1: a further question turned up"
}

start_xvfb "$out"
"$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
focus "$wid" "the window at start"

# (a) A close request asks; Escape answers No.
send_close
q=$(one_question "(a)")
answer "$q" Escape "(a)"
still_running "(a)"

# (b) "Konec", then a close request while its question is open: still one question.
focus "$wid" "(b)"
xdotool key --delay 40 Tab Tab Tab Tab Tab Tab space
q=$(one_question "(b) Konec")
send_close
# An end would show; that none comes can only be seen by looking a while.
sleep 0.5
alive || fail "(b): konchoida ended on a close request while the question was open"
q=$(one_question "(b) request while asking")
answer "$q" Escape "(b)"
still_running "(b)"

# (c) Thirty requests at once: one question. Then thirty, each answered at once.
send_close 30
q=$(one_question "(c) burst")
answer "$q" Escape "(c) burst"
still_running "(c) burst" 1
for i in $(seq 1 30); do
    send_close
    q=$(one_question "(c) request $i" 0.05)
    answer "$q" Escape "(c) request $i"
done
still_running "(c) after thirty" 1

# (d) A close request answered with Enter (Yes) ends the program with 0.
send_close
q=$(one_question "(d)")
answer "$q" Return "(d)" || true
for _ in $(seq 1 100); do
    alive || break
    sleep 0.1
done
alive && fail "(d): still running after Yes"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "(d): exit code $status after Yes"
echo "PASS: every close request asked once, only Yes ended the program, with 0"
