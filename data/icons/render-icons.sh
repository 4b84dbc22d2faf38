#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the scalable icon into the hicolor sizes that are committed beside it; run it after
# changing the SVG (needs rsvg-convert from librsvg2-bin, and optipng if present).
set -euo pipefail
cd "$(dirname "$0")"
id=cz.konchoida.Konchoida
for size in 16 22 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}"
    out="hicolor/${size}x${size}/$id.png"
    rsvg-convert --width "$size" --height "$size" --format png --output "$out" "$id.svg"
    if command -v optipng >/dev/null; then optipng -quiet -strip all "$out"; fi
done
