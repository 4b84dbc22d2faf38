#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures konchoida under Xvfb: the time from start to the window being shown, and the CPU
# time the program uses over 10 s idle and over 10 s of tracing the recommended curve.
# KONCHOIDA names the program (default: build/app/konchoida).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/xvfb-session.sh"
start_program_session "$root"

ticks_per_second=$(getconf CLK_TCK)
# User plus system CPU time of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
milliseconds() { echo $(( $(date +%s%N) / 1000000 )); }

started=$(milliseconds)
"$program" >"$WORK/konchoida.log" 2>&1 &
APP=$!
wid=
until [ -n "$wid" ]; do
    wid=$(xdotool search --all --onlyvisible --pid "$APP" --name '^Konchoida Nicom' 2>/dev/null |
        head -n 1) || true
    [ $(( $(milliseconds) - started )) -lt 20000 ] || { echo "no window" >&2; exit 1; }
done
shown=$(milliseconds)
echo "start to window shown: $((shown - started)) ms"

sleep 1
before=$(cpu_ticks "$APP")
sleep 10
after=$(cpu_ticks "$APP")
echo "CPU over 10 s idle: $(( (after - before) * 1000 / ticks_per_second )) ms"

enter_recommended_values "$wid"
xdotool key space
before=$(cpu_ticks "$APP")
sleep 10
after=$(cpu_ticks "$APP")
echo "CPU over 10 s of tracing: $(( (after - before) * 1000 / ticks_per_second )) ms"
