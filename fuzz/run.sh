#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target in turn, one job each, for SECONDS seconds, starting from the seed
# corpus in the repository; new inputs go to the build folder, never into the repository.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail

build=${1:?build folder}
seconds=${2:?seconds per target}
here=$(cd "$(dirname "$0")" && pwd)
failed=0

for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seeds="$here/corpus/${name#fuzz_}"
    work="$build/fuzz-work/$name"
    mkdir -p "$work/corpus" "$work/artifacts"
    # Parser inputs may be long, to catch work that grows faster than the text.
    max_len=4096
    [ "$name" = fuzz_parse ] && max_len=65536
    # So may the texts that the two back ends of the arithmetic read side by side.
    [ "$name" = fuzz_backends ] && max_len=65536
    echo "== $name: $seconds s"
    if "$target" "$work/corpus" "$seeds" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1; then
        grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$work/log" || true
    else
        failed=1
        tail -n 60 "$work/log"
        echo "== $name FAILED; log: $work/log, input in $work/artifacts/" >&2
    fi
done
exit $failed
