#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per tracing tick, counted by callgrind: the tick (Plotter::tick with all it
# calls) over `konchoida-render 1e6 1000 50`, where almost every segment misses the picture,
# and over `1000 1000 50`, where every one is drawn; beside each its floor from tick_floor (the
# same points and the same 2-pixel lines drawn into a byte buffer, off-picture segments rejected
# before stepping), the loose floor before it, and the tick's ratio to the floor. Then the
# tracing of a still against that of an animation, per segment of `1e6 1000 50`: the whole job
# less the picture's encoding (still), less the frames' encoding (animation, `--fps 18`), so
# that only the start-up, a few hundred thousand instructions, is left spread over two million
# segments; budget 1.3x. With a second build folder of the software back end
# (KONCHOIDA_ARITHMETIC=soft) it also counts that back end's tick over `1e6 1000 50` (budget
# 1,000 instructions and 6x the x87's) and times both natively: the CPU time of the whole run
# less that of the same run stopped after one tick (`--ticks 1`), so without start-up and PNG,
# the best of five.
# The tick floor needs the benchmarks (-DKONCHOIDA_BUILD_BENCH=ON) in the first build folder.
# Usage: bench/measure_tick.sh [build folder] [soft build folder]
set -euo pipefail
build=${1:-build}
soft=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in "$build/render/konchoida-render" "$build/bench/tick_floor"; do
    if [ ! -x "$tool" ]; then
        echo "measure_tick.sh: $tool is missing (configure $build with -DKONCHOIDA_BUILD_BENCH=ON)" >&2
        exit 1
    fi
done

# Instructions counted inside the function named $1 (and all it calls) in a run of the rest.
instructions() {
    local function=$1
    shift
    rm -f "$work/out"
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no \
        --toggle-collect="$function" "$@" >/dev/null 2>"$work/log"
    callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

# The tick and its floors over the curve for the upper bound $1: 2 * $1 ticks.
compare() {
    local bound=$1
    local ticks
    ticks=$(awk -v b="$bound" 'BEGIN { printf "%d", 2 * b }')
    local tick floor loose
    tick=$(instructions 'konchoida::Plotter::tick()' \
        "$build/render/konchoida-render" -q -o "$work/c.png" "$bound" 1000 50)
    floor=$(instructions 'konchoidaFloorTick' "$build/bench/tick_floor" "$bound")
    loose=$(instructions 'konchoidaLooseFloorTick' "$build/bench/tick_floor" "$bound" loose)
    x87_tick=$tick x87_ticks=$ticks floor_1e6=$floor
    awk -v t="$tick" -v f="$floor" -v l="$loose" -v n="$ticks" -v c="$bound 1000 50" 'BEGIN {
        printf "%s: x87 tick %.1f, floor %.1f (loose floor %.1f) instructions per tick, ratio %.2f\n",
            c, t / n, f / n, l / n, t / f
    }'
}

compare 1000
compare 1e6

# The whole job's instructions less those of the functions named after the first argument
# (inclusive costs, each called outside the others), for the rest of the arguments.
jobLess() {
    local less=$1
    shift
    rm -f "$work/job"
    valgrind --tool=callgrind --callgrind-out-file="$work/job" --collect-atstart=no \
        --toggle-collect='konchoida::runRenderJob*' "$@" >/dev/null 2>"$work/log"
    callgrind_annotate --inclusive=yes --threshold=100 "$work/job" 2>/dev/null |
        awk -v less="$less" '
            /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
            $0 ~ less && / \[/ { gsub(",", "", $1); subtract += $1 }
            END { print total - subtract }'
}
still=$(jobLess 'konchoida::encodeImage[(]' "$build/render/konchoida-render" -q -o "$work/s.png" 1e6 1000 50)
animation=$(jobLess 'konchoida::AnimationEncoding::(addFrame|finish)[(]' \
    "$build/render/konchoida-render" -q --fps 18 --animate "$work/a.gif" 1e6 1000 50)
awk -v s="$still" -v a="$animation" 'BEGIN {
    printf "tracing per segment, 1e6 1000 50: still %.1f, animation %.1f instructions, ratio %.2f (budget 1.3x: %s)\n",
        s / 2e6, a / 2e6, a / s, a <= 1.3 * s ? "within" : "OVER"
}'

source "$(dirname "$0")/nativetick.sh"

x87_ns=$(nativeTickNs "$build/render/konchoida-render" "$work")
echo "x87 tick:   ${x87_ns} ns of CPU per tick natively (start-up and PNG subtracted)"

if [ -n "$soft" ]; then
    ticks=$x87_ticks
    softTick=$(instructions 'konchoida::Plotter::tick()' \
        "$soft/render/konchoida-render" -q -o "$work/s.png" 1e6 1000 50)
    soft_ns=$(nativeTickNs "$soft/render/konchoida-render" "$work")
    awk -v t="$softTick" -v n="$ticks" -v f="$floor_1e6" -v h="$x87_tick" -v ns="$soft_ns" 'BEGIN {
        per = t / n; ratio = per / (h / n)
        printf "soft tick:  %.1f instructions per tick on 1e6 1000 50 (%.1f x the x87 tick, %.1f x the floor; budget 1,000 and 6x: %s)\n",
            per, ratio, per / (f / n), per <= 1000 && ratio <= 6 ? "within" : "OVER"
        printf "soft tick:  %d ns of CPU per tick natively (start-up and PNG subtracted; the window ticks every 10,000,000 ns)\n", ns
    }'
fi
