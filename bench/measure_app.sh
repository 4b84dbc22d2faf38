#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures konchoida under Xvfb: the time from start to the window being shown and the peak
# memory, each beside the same figure of an empty Qt window of the same size (bench/
# bare_window.cpp) from the same run, as the median of ROUNDS alternating starts; then the
# CPU time konchoida uses over 10 s idle and over 10 s of tracing the recommended curve.
# KONCHOIDA names the program (default: build/app/konchoida), BARE_WINDOW the empty window
# (default: build-bench/bench/bare_window, from make bench), ROUNDS the starts of each (default 7).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/xvfb-display.sh"
start_program_session "$root"

ticks_per_second=$(getconf CLK_TCK)
# User plus system CPU time of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
milliseconds() { echo $(( $(date +%s%N) / 1000000 )); }

bare=${BARE_WINDOW:-$root/${BENCH_BUILD:-build-bench}/bench/bare_window}
[ -x "$bare" ] || { echo "no empty window at $bare (make bench)" >&2; exit 1; }
rounds=${ROUNDS:-7}

# start_and_wait PROGRAM: starts it (pid in APP) and prints the milliseconds until its window
# is shown.
start_and_wait() {
    local started id=
    started=$(milliseconds)
    "$1" >>"$WORK/started.log" 2>&1 &
    APP=$!
    until [ -n "$id" ]; do
        id=$(xdotool search --all --onlyvisible --pid "$APP" --name . 2>/dev/null | head -n 1) || true
        [ $(( $(milliseconds) - started )) -lt 20000 ] || { echo "no window from $1:" >&2; cat "$WORK/started.log" >&2; exit 1; }
    done
    echo $(( $(milliseconds) - started ))
}
# The peak resident memory of process $1 so far, in KiB.
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
stop_app() { kill "$APP" 2>/dev/null || true; wait "$APP" 2>/dev/null || true; APP=; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$WORK/konchoida.times"; : >"$WORK/bare.times"; : >"$WORK/konchoida.peaks"; : >"$WORK/bare.peaks"
for _ in $(seq 1 "$rounds"); do
    for who in konchoida bare; do
        if [ "$who" = konchoida ]; then exe=$program; else exe=$bare; fi
        start_and_wait "$exe" >>"$WORK/$who.times"
        # Settled: the first paint and the activation are done.
        sleep 1
        peak_kib "$APP" >>"$WORK/$who.peaks"
        stop_app
    done
done
k_time=$(median <"$WORK/konchoida.times"); b_time=$(median <"$WORK/bare.times")
k_peak=$(median <"$WORK/konchoida.peaks"); b_peak=$(median <"$WORK/bare.peaks")
echo "start to window shown (median of $rounds): konchoida $k_time ms, empty Qt window $b_time ms (floor)"
echo "peak memory, VmHWM (median of $rounds): konchoida $((k_peak / 1024)).$(( (k_peak % 1024) * 10 / 1024 )) MiB, empty Qt window $((b_peak / 1024)).$(( (b_peak % 1024) * 10 / 1024 )) MiB (floor)"

"$program" >"$WORK/konchoida.log" 2>&1 &
APP=$!
wid=$(find_window "$APP")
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
