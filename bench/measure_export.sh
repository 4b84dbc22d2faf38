#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Size and write time of the recommended curve (1000 1000 50) in every export format, at the
# defaults (the animation at the window's pace: 500 frames at 25 fps, 2 s hold). Each time is
# the best of three runs of the whole tool. KONCHOIDA_RENDER names the tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
render=${KONCHOIDA_RENDER:-$root/build/render/konchoida-render}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-6s %10s %10s\n' format bytes seconds
for kind in png svg pdf gif webp; do
    case $kind in
    gif | webp) args=(--animate "$work/out.$kind") ;;
    *) args=(-o "$work/out.$kind") ;;
    esac
    best=
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$render" "${args[@]}" 1000 1000 50
        took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
        if [ -z "$best" ] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then
            best=$took
        fi
    done
    printf '%-6s %10d %10.3f\n' "$kind" "$(stat -c %s "$work/out.$kind")" "$best"
done
