#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets konchoida's start-up, to its window's first frame, beside a one-label Qt program's
# (bench/startup_label.cpp; bench/startup_window.cpp starts the real window as the program
# does), both from the same build and so with the same flags, under Xvfb: the instructions
# executed, dynamic loader included (callgrind), and the peak resident memory (VmHWM, median of
# ROUNDS starts, default 5). The label program runs twice: at its own size (the floor the goals
# are set against) and in a window of konchoida's size, whose backing store is as large. Then
# where konchoida's extra instructions go: by library, and the font engines opened, the glyphs
# loaded and the texts shaped in each program, and its extra resident memory by mapped file.
# Then the libraries konchoida loads that the label program does not, and the instructions of a
# small konchoida-render job with the dynamic loader's share.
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
# instructions OUT PROGRAM [ARG...]: the instructions the whole run executes; the profile is
# kept in OUT.
instructions() {
    local out=$1
    shift
    timeout 600 valgrind --tool=callgrind --callgrind-out-file="$out" "$@" \
        >"$WORK/run.log" 2>"$WORK/valgrind.log" || { cat "$WORK/valgrind.log" >&2; exit 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}
# by_library OUT: the run's own instructions summed by the shared object that executed them,
# "OBJECT COUNT" a line.
by_library() {
    callgrind_annotate --threshold=100 --auto=no "$1" 2>/dev/null | awk '
        /^ *[0-9,]+ +\(/ && /\]$/ {
            count = $1; gsub(",", "", count)
            match($0, /\[[^]]*\]$/); object = substr($0, RSTART + 1, RLENGTH - 2)
            sub(/.*\//, "", object); sum[object] += count }
        END { for (object in sum) print object, sum[object] }' | sort
}
# calls OUT FUNCTION: how often the function whose name starts with FUNCTION was called.
calls() {
    callgrind_annotate --tree=caller --threshold=100 --auto=no "$1" 2>/dev/null | awk -v f="$2" '
        / < / { if (match($0, /\(([0-9,]+)x\) \[/)) {
                    n = substr($0, RSTART + 1, RLENGTH - 4); gsub(",", "", n); pending += n }
                next }
        / \*  / { if (index($0, f)) total += pending; pending = 0; next }
        { pending = 0 }
        END { print total + 0 }'
}
# loader_percent OUT TOTAL: the share of the run's TOTAL instructions that the dynamic loader
# executed, in per cent.
loader_percent() {
    by_library "$1" | awk -v total="$2" '/^ld-linux/ { loader += $2 }
        END { printf "%.0f", total ? 100 * loader / total : 0 }'
}
mega() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }
mib() { awk -v n="$1" 'BEGIN { printf "%.1f MiB", n / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

: >"$WORK/window.peaks"; : >"$WORK/label.peaks"
for _ in $(seq 1 "$rounds"); do
    for who in window label; do
        if [ "$who" = window ]; then exe=$window; else exe=$label; fi
        FIRST_FRAME_RESIDENT=1 timeout 120 "$exe" >"$WORK/$who.out" 2>>"$WORK/$who.err" || { cat "$WORK/$who.err" >&2; exit 1; }
        awk '/^peak_kib / { print $2 }' "$WORK/$who.out" >>"$WORK/$who.peaks"
    done
done
size=$(awk '/^window_size / { print $2; exit }' "$WORK/window.out")
: >"$WORK/sized.peaks"
for _ in $(seq 1 "$rounds"); do
    FIRST_FRAME_RESIDENT=1 timeout 120 "$label" "$size" >"$WORK/sized.out" 2>>"$WORK/sized.err" || { cat "$WORK/sized.err" >&2; exit 1; }
    awk '/^peak_kib / { print $2 }' "$WORK/sized.out" >>"$WORK/sized.peaks"
done
w_peak=$(median <"$WORK/window.peaks"); l_peak=$(median <"$WORK/label.peaks")
s_peak=$(median <"$WORK/sized.peaks")
w_ins=$(instructions "$WORK/window.callgrind" "$window")
l_ins=$(instructions "$WORK/label.callgrind" "$label")
s_ins=$(instructions "$WORK/sized.callgrind" "$label" "$size")

echo "start-up to the first frame, konchoida beside a one-label Qt program (the floor):"
echo "  instructions:          konchoida $(mega "$w_ins"), floor $(mega "$l_ins"): $(ratio "$w_ins" "$l_ins")x (goal <= 1.4x)"
echo "  peak memory (VmHWM):   konchoida $(mib "$w_peak"), floor $(mib "$l_peak"): $(ratio "$w_peak" "$l_peak")x (goal <= 1.15x, median of $rounds)"
echo "  the label in a window of konchoida's size ($size): $(mega "$s_ins"), $(mib "$s_peak");" \
    "konchoida $(ratio "$w_ins" "$s_ins")x and $(ratio "$w_peak" "$s_peak")x of it"
# The window's size is fixed by its form; its backing store alone moves the floor this far.
echo "  that size alone:       $(ratio "$s_ins" "$l_ins")x the floor's instructions," \
    "$(ratio "$s_peak" "$l_peak")x its peak memory"
echo "  konchoida's extra instructions by library (above 0.2 M):"
join -a1 -a2 -e0 -o 0,1.2,2.2 <(by_library "$WORK/window.callgrind") \
    <(by_library "$WORK/label.callgrind") |
    awk '$2 - $3 > 200000 { printf "    %-28s %+7.1f M\n", $1, ($2 - $3) / 1e6 }' | sort -k2 -g -r
for program in window label; do
    out=$WORK/$program.callgrind
    echo "  $program: $(calls "$out" 'QFontconfigDatabase::setupFontEngine(') font engines," \
        "$(calls "$out" ':FT_Load_Glyph ') glyph loads, $(calls "$out" 'QTextEngine::shapeText(') texts shaped"
done
# Resident memory by mapped file, "FILE KIB" a line (a file name holds no blank here).
resident() { awk '/^resident_kib / { print $3, $2 }' "$1" | sort; }
echo "  konchoida's extra resident memory at its first frame, beside the label of its size" \
    "(by file, above 32 KiB):"
join -a1 -a2 -e0 -o 0,1.2,2.2 <(resident "$WORK/window.out") <(resident "$WORK/sized.out") |
    awk '$2 - $3 > 32 || $3 - $2 > 32 { name = $1; sub(/.*\//, "", name)
                                          printf "    %-28s %+6d KiB\n", name, $2 - $3 }' |
    sort -k2 -g -r
awk '/^library / { print $2 }' "$WORK/window.out" | sort >"$WORK/window.libs"
awk '/^library / { print $2 }' "$WORK/label.out" | sort >"$WORK/label.libs"
echo "  libraries:             konchoida $(wc -l <"$WORK/window.libs"), floor $(wc -l <"$WORK/label.libs"); konchoida's beyond the floor's:"
comm -23 "$WORK/window.libs" "$WORK/label.libs" | sed 's|.*/|    |'

r_ins=$(instructions "$WORK/render.callgrind" "$render" -q -o "$WORK/small.png" 10 10 1)
echo "konchoida-render -q -o small.png 10 10 1: $(mega "$r_ins"), $(loader_percent "$WORK/render.callgrind" "$r_ins")% of them in the dynamic loader"
