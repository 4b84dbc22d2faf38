#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Log-off and session saving under a session manager of the tests' own (xsmp_manager), which
# logs every protocol message; konchoida runs under Xvfb with SESSION_MANAGER pointing to it.
#
# Usage: session_manager.sh SCENARIO, one of
#   checkpoint               a save with nobody leaving: no question, saved; a later close
#                            request still asks
#   shutdown_yes             log-off, Yes: one interaction, saved; Die ends the program with 0
#   shutdown_no              log-off, No: the shutdown is cancelled, the save reported
#                            successful, the program runs on
#   shutdown_cancelled       log-off, Yes, then the manager cancels: the program runs on and a
#                            later "Konec" asks again
#   shutdown_no_interaction  log-off without leave to interact (None, then Errors): no
#                            question ever, saved; Die ends the program with 0
#   openbox                  under openbox: a checkpoint, then wmctrl's close request still
#                            asks; a log-off answered Yes and Die end the program with 0
#   client_id                the restart command carries the client ID the manager gave; run
#                            with it, the program registers with that ID and keeps it
#   silent_manager           a manager that takes the connection and never answers: the
#                            window shows and works all the same, with one warning line
#   echoing_manager          a manager that sends the program's own bytes back, which crashes
#                            libICE: the window shows, works and closes with its question
#   garbage_manager          a manager that answers with bytes that are no protocol: the same
#   vanishing_manager        a manager that quits while the log-off question is open: the
#                            question stays answerable, and Yes ends the program with 0
#   connection_crash         the process that holds the connection crashes while the log-off
#                            question is open: the window runs on, the question stays
#                            answerable, and Yes ends the program with 0
# The protocol log stays in E2E_OUT (session-*.log).
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
: "${XSMP_MANAGER:?path of the xsmp_manager tool}"
scenario=${1:?scenario}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-session.sh"
on_private_bus "$0" "$@"

begin_e2e
manager=
end_session() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
    end_e2e
}
trap end_session EXIT


# Starts a "manager" on a socket of its own that answers in MODE (echo: the client's bytes
# back; garbage: bytes of no protocol, whatever comes), and konchoida under it.
start_broken_manager() {
    local mode=$1
    socket=$out/$mode.socket
    rm -f "$socket"
    python3 -c '
import os, random, socket, sys, threading
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(8)
mode = sys.argv[2]
def serve(connection):
    noise = random.Random(1)
    try:
        if mode == "garbage":
            connection.sendall(bytes(noise.randrange(256) for _ in range(4096)))
        while True:
            data = connection.recv(4096)
            if not data:
                break
            connection.sendall(data if mode == "echo" else bytes(noise.randrange(256) for _ in range(len(data) * 2)))
    except OSError:
        pass
while True:
    threading.Thread(target=serve, args=(listener.accept()[0],), daemon=True).start()
' "$socket" "$mode" &
    manager=$!
    for _ in $(seq 1 50); do
        [ -S "$socket" ] && break
        sleep 0.1
    done
    [ -S "$socket" ] || fail "the $mode manager did not start"
    SESSION_MANAGER="local/$(hostname):$socket" "$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
    app=$!
    wid=$(find_window "$app") || fail "no window with the $mode manager"
}

# The window under a broken manager: it lives past the time libICE took to crash, works, and
# closes with its question; at most one warning line.
survives_broken_manager() {
    local mode=$1
    sleep 2
    alive || fail "$mode manager: konchoida ended: $(cat "$out/konchoida.log")"
    focus "$wid" "the window with the $mode manager"
    draw_short_curve
    close_request_asks "close request with the $mode manager"
    /usr/bin/python3 "$here/../tools/wm_delete.py" "$wid" || fail "could not send a close request"
    q=$(await_question "second close request with the $mode manager")
    answer "$q" Return "second close request with the $mode manager"
    ends_with_zero "Yes with the $mode manager"
    [ "$(grep -c . "$out/konchoida.log")" -le 1 ] ||
        fail "$mode manager: more than one warning line: $(cat "$out/konchoida.log")"
}

# Starts a session manager and konchoida under it, with ARGS; the manager's log is $log.
start_session() {
    local name=$1
    shift
    log="$out/session-$name.log"
    rm -f "$out/sm.address" "$out/sm.in"
    mkfifo "$out/sm.in"
    "$XSMP_MANAGER" "$out/sm.address" <"$out/sm.in" >"$log" 2>&1 &
    manager=$!
    exec 7>"$out/sm.in"
    for _ in $(seq 1 100); do
        [ -s "$out/sm.address" ] && break
        sleep 0.1
    done
    [ -s "$out/sm.address" ] || fail "the session manager did not start"
    SESSION_MANAGER=$(cat "$out/sm.address") "$KONCHOIDA" "$@" >"$out/konchoida.log" 2>&1 &
    app=$!
    wid=$(find_window "$app") || fail "no window"
    wait_for '^<- RegisterClient' 0 "the program did not register with the session manager"
    # The last property the program sets once connected; from then on it reads the manager.
    wait_for '^<- SetProperties(RestartStyleHint=' 0 "the program did not finish joining the session"
}

end_session_manager() {
    echo quit >&7
    exec 7>&-
    wait "$manager" 2>/dev/null || true
    manager=
}

# Tells the session manager a command; `mark` is the log's length before it.
tell() {
    mark=$(wc -l <"$log")
    echo "$*" >&7
}

# Waits up to 10 s for a log line matching PATTERN after line FROM.
wait_for() {
    local pattern=$1 from=$2 why=$3
    for _ in $(seq 1 100); do
        tail -n +"$((from + 1))" "$log" | grep -q -- "$pattern" && return 0
        sleep 0.1
    done
    fail "$why"
}

# Waits until the program has read what the manager sent it so far: the reply to an ICE ping
# comes after every message the program sent before it read the ping.
barrier() {
    local from
    from=$(wc -l <"$log")
    echo ping >&7
    wait_for '^<- PingReply' "$from" "the program did not answer a ping"
}

# The protocol messages since the last command, properties and pings left out, on one line.
messages() {
    tail -n +"$((mark + 1))" "$log" | grep -v -e 'Properties' -e 'Ping' | paste -sd ' '
}

expect_messages() {
    local expected=$1 what=$2 got
    got=$(messages)
    [ "$got" = "$expected" ] || fail "$what: protocol was [$got], expected [$expected]"
}


no_question_and_alive() {
    # A question would show; that none does cannot be seen but by looking a while.
    sleep "${2:-0.5}"
    alive || fail "$1: konchoida ended"
    [ -z "$(questions)" ] || fail "$1: a question turned up"
}

# Waits up to 5 s for the program to end, watching that no question shows meanwhile;
# checks the exit code 0.
ends_with_zero() {
    for _ in $(seq 1 50); do
        alive || break
        [ -z "$(questions)" ] || fail "$1: a question turned up after Die"
        sleep 0.1
    done
    alive && fail "$1: still running"
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "$1: exit code $status"
    return 0
}

# A close request as the window manager sends it, answered No, and then one answered Yes.
close_request_asks() {
    /usr/bin/python3 "$here/../tools/wm_delete.py" "$wid" || fail "could not send a close request"
    q=$(await_question "$1")
    answer "$q" Escape "$1"
    no_question_and_alive "$1"
}

# A log-off answered Yes: one interaction, then the save reported done and nothing after it.
logoff_answered_yes() {
    tell shutdown any
    q=$(await_question "log-off")
    answer "$q" Return "log-off"
    wait_for '^<- SaveYourselfDone' "$mark" "log-off: no SaveYourselfDone after Yes"
    barrier
    expect_messages "-> SaveYourself(type=Both, shutdown=True, interact=Any, fast=False) <- InteractRequest(dialog=Normal) -> Interact <- InteractDone(cancel=False) <- SaveYourselfDone(success=True)" "log-off, Yes"
}

start_xvfb "$out"
case "$scenario" in
checkpoint)
    start_session checkpoint
    tell checkpoint any
    wait_for '^<- SaveYourselfDone' "$mark" "checkpoint: no SaveYourselfDone"
    no_question_and_alive "checkpoint"
    expect_messages "-> SaveYourself(type=Both, shutdown=False, interact=Any, fast=False) <- SaveYourselfDone(success=True)" "checkpoint"
    tell complete
    close_request_asks "close request after the checkpoint"
    close_request_asks "second close request after the checkpoint"
    ;;
shutdown_yes)
    start_session shutdown-yes
    logoff_answered_yes
    alive || fail "log-off: ended before Die"
    tell die
    ends_with_zero "Die after Yes"
    ;;
shutdown_no)
    start_session shutdown-no
    tell shutdown any
    q=$(await_question "log-off")
    answer "$q" Escape "log-off"
    wait_for '^<- SaveYourselfDone' "$mark" "log-off: no SaveYourselfDone after No"
    no_question_and_alive "log-off, No"
    expect_messages "-> SaveYourself(type=Both, shutdown=True, interact=Any, fast=False) <- InteractRequest(dialog=Normal) -> Interact <- InteractDone(cancel=True) <- SaveYourselfDone(success=True)" "log-off, No"
    tell cancel
    no_question_and_alive "after the cancelled shutdown" 1
    close_request_asks "close request after the log-off"
    ;;
shutdown_cancelled)
    start_session shutdown-cancelled
    logoff_answered_yes
    tell cancel
    no_question_and_alive "after ShutdownCancelled" 1
    # "Konec" is the last in the order of focus, six Tabs from Edit1.
    focus "$wid" "Konec after the cancelled log-off"
    xdotool key --delay 40 Tab Tab Tab Tab Tab Tab space
    q=$(await_question "Konec after the cancelled log-off")
    answer "$q" Escape "Konec"
    no_question_and_alive "Konec answered No"
    close_request_asks "close request after the cancelled log-off"
    ;;
shutdown_no_interaction)
    for style in none errors; do
        start_session "shutdown-$style"
        tell shutdown "$style"
        wait_for '^<- SaveYourselfDone' "$mark" "log-off ($style): no SaveYourselfDone"
        no_question_and_alive "log-off ($style)"
        expect_messages "-> SaveYourself(type=Both, shutdown=True, interact=${style^}, fast=False) <- SaveYourselfDone(success=True)" "log-off ($style)"
        tell die
        ends_with_zero "Die without interaction ($style)"
        end_session_manager
    done
    ;;
openbox)
    # Openbox's defaults, with no configuration of the user's.
    echo '<openbox_config xmlns="http://openbox.org/3.4/rc"/>' >"$out/openbox.xml"
    openbox --config-file "$out/openbox.xml" >"$out/openbox.log" 2>&1 &
    wm=$!
    trap 'kill "$wm" 2>/dev/null || true; end_session' EXIT
    for _ in $(seq 1 50); do
        wmctrl -m >/dev/null 2>&1 && break
        sleep 0.1
    done
    wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
    start_session openbox
    windows=$(xdotool search --onlyvisible --name '.' | wc -l)
    [ "$windows" -eq 1 ] || fail "openbox shows a window of its own beside the program's"
    tell checkpoint any
    wait_for '^<- SaveYourselfDone' "$mark" "checkpoint: no SaveYourselfDone"
    no_question_and_alive "checkpoint under openbox"
    wmctrl -c "Konchoida Nicomédova"
    q=$(await_question "wmctrl -c after the checkpoint")
    answer "$q" Escape "wmctrl -c"
    no_question_and_alive "wmctrl -c answered No"
    tell shutdown any
    q=$(await_question "log-off under openbox")
    answer "$q" Return "log-off under openbox"
    wait_for '^<- SaveYourselfDone' "$mark" "log-off: no SaveYourselfDone after Yes"
    tell die
    ends_with_zero "Die under openbox"
    ;;
client_id)
    start_session client-id-first
    wait_for '^<- SetProperties(RestartCommand=' 0 "no restart command"
    id=$(sed -n 's/^-> RegisterClientReply(id=\(.*\))$/\1/p' "$log")
    [ -n "$id" ] || fail "the manager gave no client ID"
    grep -qF "\"--sm-client-id\" \"$id\")" <<<"$(grep "SetProperties(RestartCommand=" "$log")" ||
        fail "the restart command does not carry the client ID $id: $(grep RestartCommand "$log")"
    close_request_asks "close request of the first run"
    kill "$app"
    wait "$app" 2>/dev/null || true
    end_session_manager
    # The session manager restarts the program with its restart command.
    start_session client-id-restarted --sm-client-id "$id"
    grep -qF "<- RegisterClient(previous-id=$id)" "$log" || fail "the restarted program did not name its ID"
    wait_for "^<- SetProperties(RestartCommand=.*\"$id\")" 0 "the restarted program's restart command lost its ID"
    close_request_asks "close request of the restarted program"
    ;;
silent_manager)
    # A listener that takes every connection and never says a word; it keeps them open until
    # the test ends, so nothing but the program itself can end the wait.
    socket=$out/silent.socket
    rm -f "$socket"
    python3 -c '
import socket, sys, time
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(8)
held = []
while True:
    held.append(listener.accept()[0])
' "$socket" &
    manager=$!
    for _ in $(seq 1 50); do
        [ -S "$socket" ] && break
        sleep 0.1
    done
    [ -S "$socket" ] || fail "the silent manager did not start"
    SESSION_MANAGER="local/$(hostname):$socket" "$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
    app=$!
    wid=$(find_window "$app") || fail "no window with a silent session manager"
    close_request_asks "close request with a silent session manager"
    for _ in $(seq 1 50); do
        grep -q 'neodpověděl' "$out/konchoida.log" && break
        sleep 0.1
    done
    [ "$(grep -c . "$out/konchoida.log")" -eq 1 ] && grep -q 'správce sezení neodpověděl' "$out/konchoida.log" ||
        fail "expected one warning line, got: $(cat "$out/konchoida.log")"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
    ;;
echoing_manager)
    start_broken_manager echo
    survives_broken_manager echo
    ;;
garbage_manager)
    start_broken_manager garbage
    survives_broken_manager garbage
    ;;
vanishing_manager)
    start_session vanishing
    tell shutdown any
    q=$(await_question "log-off")
    end_session_manager
    sleep 0.5
    alive || fail "the program ended with its manager"
    [ -n "$(questions)" ] || fail "the question went with the manager"
    answer "$q" Return "log-off after the manager quit"
    ends_with_zero "Yes after the manager quit"
    ;;
connection_crash)
    start_session connection-crash
    helper=$(pgrep -P "$app" -f -- --session-manager-connection) ||
        fail "no process of its own holds the connection"
    tell shutdown any
    q=$(await_question "log-off")
    kill -SEGV "$helper"
    wait_for '^ClientGone' "$mark" "the manager did not see the connection end"
    sleep 0.5
    alive || fail "the window ended with its connection"
    [ -n "$(questions)" ] || fail "the question went with the connection"
    answer "$q" Return "log-off after the connection crashed"
    ends_with_zero "Yes after the connection crashed"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "PASS: $scenario"
