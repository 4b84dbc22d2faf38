#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/animation-frames.png: three frames of the recommended curve's animation, at a
# quarter, half and the whole of its growth, side by side. KONCHOIDA_RENDER names the tool
# (default: build/render/konchoida-render).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
render=${KONCHOIDA_RENDER:-$root/build/render/konchoida-render}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 101 frames: frame k shows k % of the 2000 segments. The GIF lengthens a frame instead of
# repeating it, so ffmpeg takes the picture shown at each 1/25 s.
"$render" -q --animate "$work/growth.gif" --fps 25 --duration 4.04 --hold 0 1000 1000 50
ffmpeg -v error -i "$work/growth.gif" -vf fps=25 -start_number 0 "$work/frame-%03d.png"
for p in 25 50 100; do
    convert "$work/frame-$(printf %03d "$p").png" -bordercolor '#888888' -border 1 \
        -gravity south -background white -splice 0x26 -font /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf -pointsize 18 -annotate +0+4 "$p %" \
        "$work/label-$p.png"
done
convert "$work/label-25.png" "$work/label-50.png" "$work/label-100.png" +append \
    "$root/docs/animation-frames.png"
echo "docs/animation-frames.png"
