#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window, end-to-end and distribution tests REPEAT times each, stopping at the first
# failure, while stress-ng keeps every core busy: timing assumptions that hold only on a quiet
# (or only on a busy) machine show up here.
#   stress-tests.sh BUILD_DIR [REPEAT]
set -euo pipefail
build=${1:?build folder}
repeat=${2:-20}
cores=$(nproc)
command -v stress-ng >/dev/null || { echo "missing tool: stress-ng (run make setup-full)" >&2; exit 2; }

stress-ng --cpu "$cores" --timeout 4h --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true' EXIT

start=$SECONDS
status=0
ctest --test-dir "$build" --output-on-failure -j "$cores" -L 'app|e2e|dist' \
    --repeat until-fail:"$repeat" || status=$?
echo "stress-tests: $repeat repeats of each app, e2e and dist test under a load of $cores busy" \
    "cores: $([ "$status" -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - start)) s"
exit "$status"
