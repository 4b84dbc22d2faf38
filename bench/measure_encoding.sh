#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions (callgrind, independent of the machine's load) and file sizes of the tool's
# encoders on the recommended curve, for each tool named on the command line, side by side:
#
#     bench/measure_encoding.sh /path/to/old/konchoida-render build/render/konchoida-render
#
# Without arguments it measures build/render/konchoida-render alone. Each GIF is also set
# beside what `gifsicle -O3` makes of the first tool's. Needs valgrind and gifsicle.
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
        printf ' %14.1f %10d' "$(awk -v n="$ins" 'BEGIN { print n / 1e6 }')" \
            "$(stat -c %s "$dir/$file")"
        [ -n "$first" ] || first="$dir/$file"
    done
    if [[ $file == *.gif ]]; then
        gifsicle -O3 "$first" -o "$work/opt.gif"
        printf ' %10d' "$(stat -c %s "$work/opt.gif")"
    fi
    printf '\n'
done
