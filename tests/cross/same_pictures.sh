#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The arm64 konchoida-render (software arithmetic, run under qemu) against the x86 one (the
# x87): for every case the same bytes of the picture, the same exit code and the same messages.
#   same_pictures.sh X86_RENDER ARM64_RENDER EMULATOR
set -euo pipefail
native=$1
foreign=$2
emulator=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=(
    "recommended|1000 1000 50"
    "twoGraphs|1000 1000 50 -1000 50"
    "offsetWrapsOntoThePicture|--ticks 3000 42949675000 1000 1000"
    "offsetWrapsWithAZero|--ticks 3000 42949675000 0 -1000"
    "smallestAOffThePicture|--ticks 3000 -- -42949675000 -2147483648 -1e-320"
    "overflowOfTheStore|1e400 1000 50"
    "invalidOperation|1e19 1000 50"
    "infiniteBound|1e5120 1000 50"
    "rejectedEntry|1,5 1000 50"
    "subnormalB|1000 1000 4.9e-324"
    "largestAOffThePicture|1000 2147483647 4.9e-324"
    "svg|--format svg 1000 1000 50"
    "large|1e6 1000 50"
)

failed=0
for row in "${cases[@]}"; do
    name=${row%%|*}
    read -r -a arguments <<<"${row#*|}"
    set +e
    "$native" -q -o - "${arguments[@]}" >"$work/x86.out" 2>"$work/x86.err"
    x86=$?
    $emulator "$foreign" -q -o - "${arguments[@]}" >"$work/arm64.out" 2>"$work/arm64.err"
    arm64=$?
    set -e
    if [ "$x86" != "$arm64" ] || ! cmp -s "$work/x86.out" "$work/arm64.out" ||
        ! cmp -s "$work/x86.err" "$work/arm64.err"; then
        echo "FAIL $name: exit $x86 against $arm64" >&2
        cmp "$work/x86.out" "$work/arm64.out" >&2 || true
        diff "$work/x86.err" "$work/arm64.err" >&2 || true
        failed=1
    else
        echo "same $name: exit $x86, $(stat -c %s "$work/x86.out") bytes"
    fi
done
exit $failed
