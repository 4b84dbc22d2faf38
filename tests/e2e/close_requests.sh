#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Close requests as a window manager sends them (WM_DELETE_WINDOW), under Xvfb with no window
# manager: each goes through the one question, never two questions at once, and only Yes ends
# the program, with exit code 0.
#
# That no second question comes and the program runs on cannot be seen by looking for a while.
# A watcher keeps the history of the screen's windows, in the server's order, with each step
# of this script marked in it; every step waits only for what it expects, and once the
# program has gone the whole history shows whether anything else ever happened.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"

begin_e2e

# tell COMMAND...: the watcher's answer to a command goes to `said`; a failure ends the test.
tell() {
    local reply
    echo "$*" >&"${watcher[1]}"
    IFS= read -r reply <&"${watcher[0]}" || fail "the window watcher ended (see $out/history.log)"
    case $reply in
        ok*)
            said=${reply#ok}
            said=${said# }
            ;;
        *) fail "${reply#fail } (history in $out/history.log)" ;;
    esac
}

# answer_with KEY WHAT: answers the open question `q` and waits until it has gone.
answer_with() {
    focus "$q" "$2"
    xdotool key "$1"
    tell hidden "$q" "$2"
}

# runs_on WHAT: F10 opens the picture menu, which the window cannot while a box is open; and
# its keys reach the program after whatever the last answer left queued. So the menu proves
# that the program runs on and that no further question was on its way.
runs_on() {
    local menu
    tell probe "$1"
    # A window that has gone takes no focus; the history tells why.
    timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null ||
        tell verdict "$1: the window took no focus"
    xdotool key F10
    tell other "$1"
    menu=$said
    xdotool key Escape
    tell hidden "$menu" "$1"
}

start_xvfb "$out"
# Debian's Python, as installed with the test tools; one process for the whole run.
coproc watcher { exec /usr/bin/python3 "$here/../tools/question_history.py" "$out/history.log"; }
IFS= read -r said <&"${watcher[0]}" || fail "the window watcher did not start"
"$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
tell window "$wid"
focus "$wid" "the window at start"

# (a) A close request asks; Escape answers No.
tell close ask 1 "(a)"
tell question "(a)"
q=$said
answer_with Escape "(a)"
runs_on "(a)"

# (b) "Konec", then a close request while its question is open: still the one question.
tell ask "(b) Konec"
xdotool key --delay 40 Tab Tab Tab Tab Tab Tab space
tell question "(b) Konec"
q=$said
# The request reaches the program before the key that answers, in the server's order.
tell close during 1 "(b) request while asking"
answer_with Escape "(b)"
runs_on "(b)"

# (c) Thirty requests at once: one question. Then thirty, each answered at once.
tell close ask 30 "(c) burst"
tell question "(c) burst"
q=$said
answer_with Escape "(c) burst"
runs_on "(c) burst"
for i in $(seq 1 30); do
    tell close ask 1 "(c) request $i"
    tell question "(c) request $i"
    q=$said
    answer_with Escape "(c) request $i"
done
runs_on "(c) after thirty"

# (d) A close request answered with Enter (Yes) ends the program with 0.
tell close ask 1 "(d)"
tell question "(d)"
q=$said
tell yes "(d)"
focus "$q" "(d)"
xdotool key Return
# The whole history: no question unasked or two at once, the window kept until the Yes.
tell end "(d)"
for _ in $(seq 1 100); do
    alive || break
    sleep 0.1
done
alive && fail "(d): still running after its window went"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "(d): exit code $status after Yes"
echo "PASS: every close request asked once, only Yes ended the program, with 0"
