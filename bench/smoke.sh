#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark program of a build once, for a trivial count, and reads every measuring
# script without running it: the gate's proof that the benchmarks still build, start and end,
# in a second or so. It times nothing and prints no figure; a program that fails or ends
# non-zero fails it, with that program's output.
# bare_window only waits to be closed (measure_app.sh closes it), so it is built and not run.
# Usage: bench/smoke.sh [build folder]
set -euo pipefail
build=${1:-build}
bench=$build/bench
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The window's programs run on Qt's offscreen platform, in a home of their own, so that they
# read and write none of the user's settings.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen

failed=0
run() {
    local name=$1
    shift
    if ! "$@" >"$work/out" 2>&1; then
        echo "bench smoke: $name failed: $*" >&2
        cat "$work/out" >&2
        failed=1
    fi
}

# Built on every processor.
for program in description_bench imagefile_bench webp_frames; do
    if [ ! -x "$bench/$program" ]; then
        echo "bench smoke: $bench/$program is missing (configure $build with -DKONCHOIDA_BUILD_BENCH=ON)" >&2
        exit 1
    fi
done

run description_bench "$bench/description_bench" 10
run imagefile_bench "$bench/imagefile_bench" --benchmark_min_time=0
run "the tool's WebP animation" "$build/render/konchoida-render" -q --animate "$work/a.webp" 10 10 1
run webp_frames "$bench/webp_frames" "$work/a.webp" "$work/a.webp"

# x86 only: the tick beside its floor in x87 arithmetic.
if [ -x "$bench/plot_bench" ]; then
    run plot_bench "$bench/plot_bench" --benchmark_min_time=0
    run "plot_bench --floor-ticks" "$bench/plot_bench" --floor-ticks=1000
fi
if [ -x "$bench/tick_floor" ]; then
    run tick_floor "$bench/tick_floor" 10
    run "tick_floor loose" "$bench/tick_floor" 10 loose
fi

# With the window built: the start-up programs end at their first frame.
if [ -x "$bench/startup_window" ]; then
    run startup_label "$bench/startup_label"
    run startup_window "$bench/startup_window"
    run screenreader_tick "$bench/screenreader_tick" 10
fi

for script in "$here"/*.sh; do
    run "$(basename "$script")" bash -n "$script"
done
if command -v node >/dev/null; then
    for script in "$here"/*.mjs; do
        run "$(basename "$script")" node --check "$script"
    done
fi

exit "$failed"
