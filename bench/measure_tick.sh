#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per tracing tick, counted by callgrind: the tick (Plotter::tick with all
# it calls) over `konchoida-render 1e6 1000 50`, its floor from tick_floor (the same points and
# the same 2-pixel lines drawn into a byte buffer), and their ratio. With a second build folder
# of the software back end (KONCHOIDA_ARITHMETIC=soft) it also counts that back end's tick over
# `1e4 1000 50` (the same work per tick, a hundredth of the ticks), sets it beside the x87's,
# and times it natively.
# Usage: bench/measure_tick.sh [build folder] [soft build folder]
set -euo pipefail
build=${1:-build}
soft=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions counted inside the function named $1 (and all it calls) in a run of the rest.
instructions() {
    local function=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no \
        --toggle-collect="$function" "$@" >/dev/null 2>"$work/log"
    callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

ticks=2000000
tick=$(instructions 'konchoida::Plotter::tick()' \
    "$build/render/konchoida-render" -q -o "$work/c.png" 1e6 1000 50)
floor=$(instructions 'konchoidaFloorTick' "$build/bench/tick_floor" 1e6)
awk -v t="$tick" -v f="$floor" -v n="$ticks" 'BEGIN {
    printf "x87 tick:   %.1f instructions per tick (%d over %d ticks)\n", t / n, t, n
    printf "floor:      %.1f instructions per tick\n", f / n
    printf "ratio:      %.2f\n", t / f
}'

if [ -n "$soft" ]; then
    softTicks=20000
    softTick=$(instructions 'konchoida::Plotter::tick()' \
        "$soft/render/konchoida-render" -q -o "$work/s.png" 1e4 1000 50)
    TIMEFORMAT='%U %S'
    seconds=$({ time "$soft/render/konchoida-render" -q -o "$work/t.png" 1e6 1000 50; } 2>&1)
    awk -v t="$softTick" -v n="$softTicks" -v f="$floor" -v s="$seconds" -v m="$ticks" \
        -v h="$tick" 'BEGIN {
        split(s, cpu, " ")
        printf "soft tick:  %.1f instructions per tick (%.1f x the x87 tick, %.1f x the floor)\n",
            t / n, t / n / (h / m), t / n / (f / m)
        printf "soft render 1e6 1000 50: %.2f s CPU, %.2f us per tick (the window ticks every 10000 us)\n", cpu[1] + cpu[2], (cpu[1] + cpu[2]) / m * 1e6
    }'
fi
