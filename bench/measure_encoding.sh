#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions (callgrind, independent of the machine's load) and file sizes of the tool's
# encoders on the recommended curve, for each tool named on the command line, side by side:
#
#     bench/measure_encoding.sh /path/to/old/konchoida-render build/render/konchoida-render
#
# Without arguments it measures build/render/konchoida-render alone. Each GIF is also set
# beside what `gifsicle -O3` makes of the first tool's. With two tools or more it then checks
# the targets of the last against the first, and compares their WebP animations picture by
# picture with build/bench/webp_frames. Needs valgrind and gifsicle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools=("$@")
[ ${#tools[@]} -gt 0 ] || tools=("$root/build/render/konchoida-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | output file | arguments before the output | entries
cases=(
    "still-png|s.png|-o|1000 1000 50"
    "still-bmp|s.bmp|-o|1000 1000 50"
    "gif-500|a.gif|--animate|1000 1000 50"
    "webp-500|a.webp|--animate|1000 1000 50"
    "gif-36000|l.gif|--fps 10 --duration 3600 --animate|1000 1000 50"
    "gif-4M-ticks|t.gif|--duration 20 --animate|1000000 1000 50"
)

declare -A instr bytes optimised

instructions() {
    local out=$1
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

printf '%-13s' case
for i in "${!tools[@]}"; do printf ' %14s %10s' "Minstr[$i]" "bytes[$i]"; done
printf ' %10s\n' "gifsicle-O3"
for row in "${cases[@]}"; do
    IFS='|' read -r name file opts entries <<<"$row"
    printf '%-13s' "$name"
    first=
    for i in "${!tools[@]}"; do
        dir="$work/$i"
        mkdir -p "$dir"
        # shellcheck disable=SC2086 # the options and entries are words
        (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" \
            "${tools[$i]}" -q $opts "$file" $entries >/dev/null 2>"$dir/valgrind.log")
        ins=$(instructions "$dir/cg.out")
        size=$(stat -c %s "$dir/$file")
        printf ' %14.1f %10d' "$(awk -v n="$ins" 'BEGIN { print n / 1e6 }')" "$size"
        instr[$name.$i]=$ins
        bytes[$name.$i]=$size
        [ -n "$first" ] || first="$dir/$file"
    done
    if [[ $file == *.gif ]]; then
        gifsicle -O3 "$first" -o "$work/opt.gif"
        optimised[$name]=$(stat -c %s "$work/opt.gif")
        printf ' %10d' "${optimised[$name]}"
    fi
    printf '\n'
done

# The targets, for the last tool against the first.
[ ${#tools[@]} -gt 1 ] || exit 0
last=$((${#tools[@]} - 1))
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit ? "met" : "NOT MET") }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo
r=$(ratio "${instr[still-png.$last]}" "${instr[still-png.0]}")
echo "still PNG instructions: $r of before (target <= 0.25): $(verdict "$r" 0.25)"
echo "still PNG size: ${bytes[still-png.$last]} B (target <= 1400): $(verdict "${bytes[still-png.$last]}" 1400)"
r=$(ratio "${instr[webp-500.$last]}" "${instr[webp-500.0]}")
echo "WebP animation instructions: $r of before (target <= 0.2): $(verdict "$r" 0.2)"
for gif in gif-500 gif-36000; do
    r=$(ratio "${bytes[$gif.$last]}" "${optimised[$gif]}")
    echo "$gif size: $r of gifsicle -O3 (target <= 1.1): $(verdict "$r" 1.1)"
done
frames=$root/build/bench/webp_frames
if [ -x "$frames" ]; then
    echo "WebP animations as a viewer shows them: $("$frames" "$work/0/a.webp" "$work/$last/a.webp")"
fi
r=$(ratio "${instr[gif-4M-ticks.$last]}" "${instr[gif-4M-ticks.0]}")
echo "4 M ticks as a GIF (one trace): $r of before's instructions"
