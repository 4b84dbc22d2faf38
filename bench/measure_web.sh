#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's costs beside their budgets and the native figures, in one run: the site's size
# gzip'd (budget 600 kB) and the module's; the WebAssembly tick under node (CPU time, one call a
# tick as the page's timer makes them, and in batches); the native tick of the x87 build and, given a build of the software arithmetic, of that.
# The ticks are those of `1e6 1000 50`, two million; the native ones are the tool's CPU time
# over them less that of the same run stopped after one tick (`--ticks 1`), so without start-up
# and PNG, the best of five. Then the long export: that curve's growth as a GIF from
# the page's menu in headless Chromium (its Worker), against konchoida-render writing the same
# animation, wall time both, the ratio beside its budget of 3x; and the page's thread
# meanwhile (animation frames, key presses). The export needs the browser tests' npm packages
# (`make web-test` installs them) and the native build's tool.
# Usage: bench/measure_web.sh [site] [native build] [native soft build]
set -euo pipefail
site=${1:-build-web/site}
build=${2:-build}
soft=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== site ($site)"
total=0 gz=0
while IFS= read -r -d '' f; do
    raw=$(stat -c %s "$f")
    packed=$(gzip -9 -c "$f" | wc -c)
    total=$((total + raw)) gz=$((gz + packed))
    case $f in *konchoida-core.js) module="$raw bytes, $packed gzip'd" ;; esac
done < <(find "$site" -type f -print0)
echo "module:           ${module:-none}"
awk -v t="$total" -v g="$gz" 'BEGIN {
    printf "site:             %d bytes, %d gzip'"'"'d (%.1f kB; budget 600 kB: %s)\n", t, g, g / 1000,
           g <= 600000 ? "within" : "OVER"
}'

echo "== tick, 1e6 1000 50 (2,000,000 ticks)"
node "$here/web_tick.mjs" "$site"

source "$here/nativetick.sh"
native_tick() { # label tool
    printf '%-34s %s ns of CPU time\n' "$1:" "$(nativeTickNs "$2" "$work")"
}
if [ -x "$build/render/konchoida-render" ]; then
    native_tick "native tick (x87)" "$build/render/konchoida-render"
fi
if [ -n "$soft" ] && [ -x "$soft/render/konchoida-render" ]; then
    native_tick "native tick (soft)" "$soft/render/konchoida-render"
fi

echo "== long export, 1e6 1000 50 as a GIF (two million segments)"
if [ ! -x "$build/render/konchoida-render" ] || [ ! -d "$here/../tests/web/node_modules" ]; then
    echo "skipped: needs $build/render/konchoida-render and the browser tests' packages"
    exit 0
fi
# At the window's pace this growth would take 500,000 frames, past the tool's limit of 360,000;
# the page and the window fit it to that limit at 25 fps, a pace the tool's --duration (an hour
# at most) cannot give. At 18 fps the tool writes as many frames of the same ticks.
start=$(date +%s%N)
"$build/render/konchoida-render" -q --fps 18 --animate "$work/n.gif" 1e6 1000 50
tool_ms=$((($(date +%s%N) - start) / 1000000))
printf 'konchoida-render --fps 18:       %6d ms wall, %d bytes\n' "$tool_ms" "$(stat -c %s "$work/n.gif")"
page=$(KONCHOIDA_SITE=$(realpath "$site") node "$here/web_export.mjs")
grep -v '^export-ms ' <<<"$page"
page_ms=$(sed -n 's/^export-ms //p' <<<"$page")
awk -v p="$page_ms" -v t="$tool_ms" 'BEGIN {
    printf "page / tool:                    %.1fx (budget 3x: %s)\n", p / t, p <= 3 * t ? "within" : "OVER"
}'
echo "load meanwhile:                 $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
