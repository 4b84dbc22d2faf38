#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions (callgrind, independent of the machine's load) and file sizes of the tool's
# encoders on the recommended curve, for each tool named on the command line, side by side:
#
#     bench/measure_encoding.sh /path/to/old/konchoida-render build/render/konchoida-render
#
# Without arguments it measures build/render/konchoida-render alone. Each GIF is also set
# beside what `gifsicle -O3` makes of the first tool's, and the PNG beside `optipng -o7`'s.
# With two tools or more it then checks the targets of the last against the first, and
# compares their WebP animations picture by picture with build/bench/webp_frames. Needs
# valgrind, gifsicle and optipng.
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
    "gif-12-graphs|g.gif|--fps 10 --duration 5 --animate|1000 1000 50 900 50 800 50 700 50 600 50 500 50 400 50 300 50 200 50 100 50 -500 50 -1000 50"
)

declare -A instr bytes optimised

instructions() {
    local out=$1
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

printf '%-13s' case
for i in "${!tools[@]}"; do printf ' %14s %10s' "Minstr[$i]" "bytes[$i]"; done
printf ' %10s\n' "optimised"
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
    elif [[ $file == *.png ]]; then
        optipng -quiet -o7 "$first" -out "$work/opt.png"
        optimised[$name]=$(stat -c %s "$work/opt.png")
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
echo "still PNG instructions: $r of before (target <= 1): $(verdict "$r" 1)"
r=$(ratio "${bytes[still-png.$last]}" "${optimised[still-png]}")
echo "still PNG size: $r of optipng -o7 (target <= 1.03): $(verdict "$r" 1.03)"
r=$(ratio "${instr[webp-500.$last]}" "${instr[webp-500.0]}")
echo "WebP animation instructions: $r of before"
for gif in gif-500 gif-36000 gif-4M-ticks gif-12-graphs; do
    r=$(ratio "${bytes[$gif.$last]}" "${optimised[$gif]}")
    echo "$gif size: $r of gifsicle -O3 (target <= 1.05): $(verdict "$r" 1.05)"
done
frames=$root/build/bench/webp_frames
if [ -x "$frames" ]; then
    echo "WebP animations as a viewer shows them: $("$frames" "$work/0/a.webp" "$work/$last/a.webp")"
fi
r=$(ratio "${instr[gif-4M-ticks.$last]}" "${instr[gif-4M-ticks.0]}")
echo "4 M ticks as a GIF (one trace): $r of before's instructions"
