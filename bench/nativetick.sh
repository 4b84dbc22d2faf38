# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benches that time the native tick.
#
#   nativeTickNs TOOL WORK-DIR   prints the nanoseconds of CPU one tick of `1e6 1000 50` takes:
#                                the run less the same run stopped after one tick, so that
#                                start-up and the PNG drop out; each the fastest of five runs

# CPU seconds of the fastest of five runs of a command.
cpuSeconds() {
    local best=
    for _ in 1 2 3 4 5; do
        local seconds
        TIMEFORMAT='%3U %3S'
        seconds=$({ time "$@" >/dev/null; } 2>&1)
        best=$(awk -v s="$seconds" -v b="$best" 'BEGIN { split(s, t, " "); c = t[1] + t[2];
            print (b == "" || c < b) ? c : b }')
    done
    echo "$best"
}

nativeTickNs() {
    local tool=$1 work=$2 whole one
    whole=$(cpuSeconds "$tool" -q -o "$work/whole.png" 1e6 1000 50)
    one=$(cpuSeconds "$tool" -q --ticks 1 -o "$work/one.png" 1e6 1000 50)
    awk -v w="$whole" -v o="$one" 'BEGIN { printf "%.0f", (w - o) / (2e6 - 1) * 1e9 }'
}
