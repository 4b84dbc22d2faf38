#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets konchoida's start-up, to its window's first frame, beside a one-label Qt program's
# (bench/startup_label.cpp; bench/startup_window.cpp starts the real window as the program
# does), both from the same build and so with the same flags, under Xvfb: the instructions
# executed, dynamic loader included (callgrind), and the peak resident memory (VmHWM, median of
# ROUNDS starts, default 5). Then the libraries konchoida loads that the label program does not,
# and the instructions of a small konchoida-render job with the dynamic loader's share.
# BENCH_BUILD names the build (default build-bench, from make bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${BENCH_BUILD:-build-bench}
label=$build/bench/startup_label
window=$build/bench/startup_window
render=$build/render/konchoida-render
for exe in "$label" "$window" "$render"; do
    [ -x "$exe" ] || { echo "missing $exe (make bench)" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "missing tool: valgrind (run make setup-test)" >&2; exit 2; }
. "$root/scripts/xvfb-display.sh"
KONCHOIDA=$window start_program_session "$root"
rounds=${ROUNDS:-5}
# No session manager and no platform theme of the desktop the bench runs in.
unset SESSION_MANAGER QT_QPA_PLATFORMTHEME

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# instructions PROGRAM [ARG...]: the instructions the whole run executes.
instructions() {
    timeout 600 valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.out" "$@" \
        >"$WORK/run.log" 2>"$WORK/valgrind.log" || { cat "$WORK/valgrind.log" >&2; exit 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$WORK/callgrind.out"
}
# The share of the last callgrind run spent in the dynamic loader, in per cent.
loader_percent() {
    callgrind_annotate --threshold=100 "$WORK/callgrind.out" 2>/dev/null | awk '
        /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
        /ld-linux/ { v = $1; gsub(",", "", v); loader += v }
        END { printf "%.0f", total ? 100 * loader / total : 0 }'
}
mega() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }
mib() { awk -v n="$1" 'BEGIN { printf "%.1f MiB", n / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

: >"$WORK/window.peaks"; : >"$WORK/label.peaks"
for _ in $(seq 1 "$rounds"); do
    for who in window label; do
        if [ "$who" = window ]; then exe=$window; else exe=$label; fi
        timeout 120 "$exe" >"$WORK/$who.out" 2>>"$WORK/$who.err" || { cat "$WORK/$who.err" >&2; exit 1; }
        awk '/^peak_kib / { print $2 }' "$WORK/$who.out" >>"$WORK/$who.peaks"
    done
done
w_peak=$(median <"$WORK/window.peaks"); l_peak=$(median <"$WORK/label.peaks")
w_ins=$(instructions "$window"); l_ins=$(instructions "$label")

echo "start-up to the first frame, konchoida beside a one-label Qt program (the floor):"
echo "  instructions:          konchoida $(mega "$w_ins"), floor $(mega "$l_ins"): $(ratio "$w_ins" "$l_ins")x (goal <= 1.2x)"
echo "  peak memory (VmHWM):   konchoida $(mib "$w_peak"), floor $(mib "$l_peak"): $(ratio "$w_peak" "$l_peak")x (goal <= 1.1x, median of $rounds)"
awk '/^library / { print $2 }' "$WORK/window.out" | sort >"$WORK/window.libs"
awk '/^library / { print $2 }' "$WORK/label.out" | sort >"$WORK/label.libs"
echo "  libraries:             konchoida $(wc -l <"$WORK/window.libs"), floor $(wc -l <"$WORK/label.libs"); konchoida's beyond the floor's:"
comm -23 "$WORK/window.libs" "$WORK/label.libs" | sed 's|.*/|    |'

r_ins=$(instructions "$render" -q -o "$WORK/small.png" 10 10 1)
echo "konchoida-render -q -o small.png 10 10 1: $(mega "$r_ins"), $(loader_percent)% of them in the dynamic loader"
