# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the end-to-end scripts share; source this file from bash after setting `here` to the
# script's folder.
#
#   on_private_bus SCRIPT ARG...
#                  runs the script again on a session bus of its own, on which the
#                  accessibility bus starts on demand; call it first thing, it returns only
#                  inside that run
#   begin_e2e      makes the folder `out` (E2E_OUT, or a new one) and, on exit, ends the
#                  program whose pid is in `app` and Xvfb
#   fail MESSAGE   says why, keeps a screenshot in `out` and konchoida's output, and exits 1
#   window_named PATTERN
#                  prints the id of the shown window whose title matches PATTERN, waiting up to
#                  10 s for it
#   alive          whether the program whose pid is in `app` still runs
#   questions      prints the ids of the shown "Confirm" boxes, one a line
#   await_question WHAT [SECONDS]
#                  waits up to SECONDS (default 10) for the question and prints its id; fails
#                  when none comes, when the program ends first or when two are shown
#   answer QUESTION KEY WHAT
#                  answers the question with a key and waits until it has gone
#   focus WINDOW WHAT
#                  gives the window the keyboard focus and waits until it has it
#   await_windows N WHAT
#                  waits up to 10 s until the program whose pid is in `app` shows N windows
#                  (its menus and boxes included)
#   await_picture EXPECTED WHAT [SECONDS]
#                  waits up to SECONDS (default 30) until the picture in the window `wid`
#                  is EXPECTED's, pixel for pixel
#   draw_short_curve
#                  with the focus in Edit1, types 30, 1000 and 50 and presses OK, as
#                  konchoida-render draws "30 1000 50"

. "$here/../../scripts/xvfb-display.sh"

on_private_bus() {
    [ -n "${KONCHOIDA_SESSION_BUS:-}" ] && return 0
    # The accessibility bus puts its socket under XDG_RUNTIME_DIR (else in ~/.cache, shared
    # by every session): a folder of our own, so that runs side by side keep apart.
    local runtime status=0
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    env KONCHOIDA_SESSION_BUS=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- bash "$@" ||
        status=$?
    rm -rf "$runtime"
    exit "$status"
}

begin_e2e() {
    out=${E2E_OUT:-$(mktemp -d)}
    mkdir -p "$out"
    app=
    trap end_e2e EXIT
}

end_e2e() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
}

fail() {
    echo "FAIL: $*" >&2
    import -window root "$out/failure.png" 2>/dev/null || true
    echo "konchoida's output:" >&2
    cat "$out/konchoida.log" >&2 || true
    exit 1
}

draw_short_curve() {
    # The order of focus is Edit1, OK, Nové zadání, Edit2, Edit3.
    xdotool type --delay 40 30
    xdotool key --delay 40 Tab Tab Tab
    xdotool type --delay 40 1000
    xdotool key --delay 40 Tab
    xdotool type --delay 40 50
    xdotool key --delay 40 shift+Tab shift+Tab shift+Tab space
}

focus() {
    timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || fail "$2: the window took no focus"
}

shown_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }

await_windows() {
    local want=$1 what=$2
    for _ in $(seq 1 100); do
        [ "$(shown_windows)" -eq "$want" ] && return 0
        sleep 0.1
    done
    fail "$what: the program shows $(shown_windows) windows, not $want"
}

await_picture() {
    local expected=$1 what=$2 until=$((SECONDS + ${3:-30})) differing=
    while [ "$SECONDS" -le "$until" ]; do
        alive || fail "$what: konchoida ended"
        picture_of "$wid" "$out/actual.png"
        differing=$(compare -metric AE "$expected" "$out/actual.png" null: 2>&1 || true)
        [ "$differing" = "0" ] && return 0
        sleep 0.2
    done
    fail "$what: the picture differs from $(basename "$expected") in $differing pixels"
}

window_named() {
    local id=
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window named $1"
    echo "$id"
}

alive() { kill -0 "$app" 2>/dev/null; }

questions() { xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null || true; }

await_question() {
    local what=$1 tries=$(( ${2:-10} * 10 )) found=
    for _ in $(seq 1 "$tries"); do
        found=$(questions)
        [ -n "$found" ] && break
        alive || fail "$what: konchoida ended before asking"
        sleep 0.1
    done
    [ -n "$found" ] || fail "$what: no question within ${2:-10} s"
    [ "$(wc -l <<<"$found")" -eq 1 ] || fail "$what: $(wc -l <<<"$found") questions at once"
    echo "$found"
}

answer() {
    local question=$1 key=$2 what=$3
    focus "$question" "$what"
    xdotool key "$key"
    for _ in $(seq 1 100); do
        [ -z "$(questions)" ] && return 0
        sleep 0.05
    done
    fail "$what: the question stayed open after $key"
}
