#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A monkey test of the real window under Xvfb with no window manager: random clicks, keys,
# texts and close requests for MINUTES minutes (default 1), from a printed seed (SEED replays
# it). Every few seconds it checks that the program lives, answers a close request with the
# question within 5 s (answered No), shows at most one "Confirm" box and does not spin; at the
# end Yes must end it with exit code 0.
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/e2e-session.sh"

minutes=${MINUTES:-1}
seed=${SEED:-$(( $(date +%s%N) % 1000000000 ))}
RANDOM=$seed
echo "monkey: seed $seed, $minutes min (replay: SEED=$seed MINUTES=$minutes)"

E2E_OUT=${MONKEY_OUT:-${E2E_OUT:-}}
begin_e2e

actions=0 clicks=0 keys=0 texts=0 requests=0 questions=0 boxes=0 max_cpu=0
report() {
    echo "monkey: $actions actions ($clicks clicks, $keys keys, $texts texts), $requests close" \
        "requests, $questions questions seen and answered, $boxes other boxes answered," \
        "peak CPU ${max_cpu}% of a core"
}
# The shared fail, with the monkey's own account of what it did.
fail() {
    local status=0
    if [ -n "$app" ] && ! alive; then
        wait "$app" 2>/dev/null || status=$?
        set -- "$* (exit status $status)"
    fi
    echo "FAIL (seed $seed): $*" >&2
    report >&2
    echo "last actions:" >&2
    tail -n 8 "$out/actions.log" >&2 || true
    echo "konchoida's output:" >&2
    tail -n 40 "$out/konchoida.log" >&2 || true
    exit 1
}

# Every action goes to a log, so that a failure can be read back step by step.
note() { echo "$actions $*" >>"$out/actions.log"; }
pick() { local -n list=$1; echo "${list[RANDOM % ${#list[@]}]}"; }
send_close() { /usr/bin/python3 "$here/../tools/wm_delete.py" "$1" >/dev/null || fail "could not send a close request"; }
# The program's windows other than the main one: message boxes and menus, bottom to top (with no
# window manager the last one mapped is on top).
other_windows() {
    xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$wid" || true
}

# Answers the question No in one of its ways (Escape, Alt+N, its own close request) and waits
# until it has gone.
answer_no() {
    local q=$1
    questions=$((questions + 1))
    for attempt in 1 2 3; do
        note answer No, attempt "$attempt"
        case $((RANDOM % 3)) in
        0) xdotool windowfocus "$q" 2>/dev/null || true; sleep 0.1; xdotool key Escape ;;
        1) xdotool windowfocus "$q" 2>/dev/null || true; sleep 0.1; xdotool key alt+n ;;
        2) send_close "$q" ;;
        esac
        for _ in $(seq 1 40); do
            [ -z "$(questions)" ] && return 0
            alive || fail "No ended the program"
            sleep 0.05
        done
        # A menu may hold the keyboard: close it and answer again.
        xdotool key Escape
    done
    fail "the question stayed open after three answers"
}

# Answers any question the monkey itself raised (a click on "Konec", a key on it).
settle() {
    local q
    sleep 0.15
    q=$(questions)
    [ -z "$q" ] && return 0
    [ "$(wc -l <<<"$q")" -eq 1 ] || fail "$(wc -l <<<"$q") questions at once"
    answer_no "$q"
}

# Closes the program's other boxes and menus with Escape: while one of them is open the main
# window takes no input, close requests included. The ticks go on behind a box, so a failing
# tick can open a second box over the first; only the top one takes keys, so the top one goes
# first.
clear_boxes() {
    local box
    for _ in $(seq 1 20); do
        settle
        box=$(other_windows | tail -n 1)
        [ -z "$box" ] && return 0
        note clear "$box" "$(xdotool getwindowname "$box" 2>/dev/null || true)"
        xdotool windowfocus "$box" 2>/dev/null || true
        sleep 0.05
        [ -z "$(questions)" ] && xdotool key Escape 2>/dev/null || true
        sleep 0.2
    done
    fail "a box or menu stayed open after twenty Escapes"
}

# A close request to the main window, answered No.
close_request() {
    local q
    clear_boxes
    requests=$((requests + 1))
    note close request "($1)"
    send_close "$wid"
    q=$(await_question "$1" 5) || exit 1
    answer_no "$q"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }

rm -f "$out/actions.log"
start_xvfb "$out"
"$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app") || fail "no window"
xdotool windowfocus "$wid"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT of the window

# Centres of the controls in the client area, and the picture.
controls=("340 238" "340 276" "340 318" "341 420" "152 420" "156 372" "344 520" "712 312")
key_list=(Tab shift+Tab Tab Return Escape space BackSpace Delete Home End Left Right Up Down
          Menu ctrl+a ctrl+z alt+o alt+n alt+p alt+k alt+e alt+y a e x 0 1 5 9 minus plus
          period comma dollar KP_Enter F1 F10)
long_digits=$(printf '9%.0s' $(seq 1 300))
box_keys=(Return Escape space)
text_list=("1000" "50" "-1000" "0.5" "1e400" "1e5120" "1e-320" "1e19" "\$FFFFFFFF" "x10"
           "1,5" "\$ e . - +" "e5" "." "$long_digits" "čřžýáíé Nové zadání" "Ωλ αβγ"
           "日本語テキスト" "مرحبا" "😀🎉" $'\u200b\u200c\u200d\ufeff' "2147483648" "abc")

# The three values of a curve, so that tracing, a failing tick and their boxes occur.
enter_recommended_values "$wid"
xdotool key space

end=$(( $(date +%s) + minutes * 60 ))
next_health=$(( $(date +%s) + 5 ))
last_ticks=$(cpu_ticks) last_time=$(date +%s%N)
while [ "$(date +%s)" -lt "$end" ]; do
    alive || fail "konchoida ended without Yes"
    settle
    actions=$((actions + 1))
    roll=$((RANDOM % 100))
    if [ "$roll" -lt 30 ]; then
        clicks=$((clicks + 1))
        if ((RANDOM % 2)); then
            read -r cx cy <<<"$(pick controls)"
        else
            cx=$((RANDOM % WIDTH)) cy=$((RANDOM % HEIGHT))
        fi
        note click "$cx" "$cy"
        xdotool mousemove --window "$wid" "$cx" "$cy" click 1 2>/dev/null || true
    elif [ "$roll" -lt 65 ]; then
        keys=$((keys + 1))
        key=$(pick key_list)
        note key "$key"
        xdotool key "$key" 2>/dev/null || true
    elif [ "$roll" -lt 88 ]; then
        # Into a field, with no box open: typed on "Konec", a space would ask the question
        # and the rest of the text would answer it.
        if [ -z "$(other_windows)" ]; then
            texts=$((texts + 1))
            text=$(pick text_list)
            read -r cx cy <<<"${controls[RANDOM % 3]}"
            note type into "$cx" "$cy": "${text:0:40}"
            xdotool mousemove --window "$wid" "$cx" "$cy" click 1 2>/dev/null || true
            sleep 0.1
            xdotool type --delay 5 -- "$text" 2>/dev/null || true
        fi
    elif [ "$roll" -lt 94 ]; then
        # An open message box or menu gets a key of its own (Return, Escape or Space).
        box=$(other_windows | tail -n 1)
        if [ -n "$box" ] && [ -z "$(questions)" ]; then
            boxes=$((boxes + 1))
            note box "$box" "$(xdotool getwindowname "$box" 2>/dev/null || true)"
            xdotool windowfocus "$box" 2>/dev/null || true
            sleep 0.05
            [ -z "$(questions)" ] && xdotool key "$(pick box_keys)" 2>/dev/null || true
        else
            xdotool windowfocus "$wid" 2>/dev/null || true
        fi
    else
        close_request "random close request"
    fi

    if [ "$(date +%s)" -ge "$next_health" ]; then
        close_request "health check"
        now_ticks=$(cpu_ticks) now_time=$(date +%s%N)
        cpu=$(( (now_ticks - last_ticks) * 1000000000 / (now_time - last_time) ))
        [ "$cpu" -gt "$max_cpu" ] && max_cpu=$cpu
        # A spinning program takes a whole core; tracing and repainting take far less.
        [ "$cpu" -lt 90 ] || fail "konchoida used ${cpu}% of a core for 5 s"
        last_ticks=$now_ticks last_time=$now_time
        next_health=$(( $(date +%s) + 5 ))
    fi
done

# The end: a close request answered Yes.
clear_boxes
requests=$((requests + 1))
send_close "$wid"
q=$(await_question "the last close request") || exit 1
questions=$((questions + 1))
xdotool windowfocus "$q" 2>/dev/null || true
sleep 0.2
xdotool key Return
for _ in $(seq 1 100); do
    alive || break
    sleep 0.1
done
alive && fail "still running after Yes"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "exit code $status after Yes"
report
echo "PASS: the window survived; Yes ended it with 0"
