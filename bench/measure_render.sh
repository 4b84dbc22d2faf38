#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `konchoida-render 1e6 1000 50` (2,000,000 segments, start to PNG written) against the
# floor for as many ticks: the same point arithmetic with no checks, no drawing and no file,
# from plot_bench --floor-ticks. Each is run RUNS times (default 5) and the medians printed;
# the ratio compares CPU times, which a shared machine disturbs less than wall times. The
# tool's wall time also holds waiting for the disk: the picture is synced before it replaces
# the old file.
# Usage: bench/measure_render.sh [build folder, default build-bench (make bench)]
set -euo pipefail
build=${1:-build-bench}
runs=${RUNS:-5}
render="$build/render/konchoida-render"
bench="$build/bench/plot_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
    # bash's own times: wall, user and system seconds of the one child.
    TIMEFORMAT='%R %U %S'
    { time "$render" -q -o "$work/c.png" 1e6 1000 50; } 2>>"$work/render.times"
    "$bench" --floor-ticks=2000000 >>"$work/floor.times"
done

wall=$(awk '{ print $1 }' "$work/render.times" | median)
cpu=$(awk '{ print $2 + $3 }' "$work/render.times" | median)
floor=$(awk '{ print $1 }' "$work/floor.times" | median)
floorWall=$(awk '{ print $2 }' "$work/floor.times" | median)
printf 'konchoida-render 1e6 1000 50: %.3f s CPU, %.3f s wall (median of %d)\n' "$cpu" "$wall" "$runs"
printf 'floor, 2000000 ticks:          %.3f s CPU, %.3f s wall (median of %d)\n' "$floor" \
    "$floorWall" "$runs"
awk -v c="$cpu" -v f="$floor" 'BEGIN { printf "ratio (CPU): %.2f\n", c / f }'
