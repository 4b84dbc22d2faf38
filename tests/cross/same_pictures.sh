#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The cross-built konchoida-render (run under qemu, or as it is where this machine runs it)
# against the build machine's: for every case, in every format, the same bytes of the picture
# or animation, the same exit code and the same messages.
#   same_pictures.sh NATIVE_RENDER CROSS_RENDER [EMULATOR...]
set -euo pipefail
native=$1
foreign=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|arguments; "-o -" writes to standard output, a file name into the case's folder.
cases=(
    "recommended|-o - 1000 1000 50"
    "twoGraphs|-o - 1000 1000 50 -1000 50"
    "offsetWrapsOntoThePicture|-o - --ticks 3000 42949675000 1000 1000"
    "offsetWrapsWithAZero|-o - --ticks 3000 42949675000 0 -1000"
    "smallestAOffThePicture|-o - --ticks 3000 -- -42949675000 -2147483648 -1e-320"
    "overflowOfTheStore|-o - 1e400 1000 50"
    "invalidOperation|-o - 1e19 1000 50"
    "infiniteBound|-o - 1e5120 1000 50"
    "rejectedEntry|-o - 1,5 1000 50"
    "subnormalB|-o - 1000 1000 4.9e-324"
    "largestAOffThePicture|-o - 1000 2147483647 4.9e-324"
    "large|-o - 1e6 1000 50"
    "bmp|--format bmp -o - 1000 1000 50 -1000 50"
    "ppm|--format ppm -o - 1000 1000 50"
    "jpeg|--format jpg -o - 1000 1000 50 -1000 50"
    "webp|--format webp -o - 1000 1000 50 -1000 50"
    "svg|--format svg -o - 1000 1000 50"
    "pdf|-o picture.pdf 1000 1000 50 -1000 50"
    "gifAnimation|--animate growth.gif --duration 4 --hold 1 1000 1000 50 -1000 50"
    "webpAnimation|--animate growth.webp --duration 4 --hold 1 1000 1000 50"
    "construction|--construction -o - 1000 1000 50 -1000 50"
    "constructionFarOff|--construction -o - --ticks 3000 -- -42949675000 -2147483648 -1e-320"
    "constructionSvg|--construction --format svg -o - 1000 -1000 50"
    "constructionPdf|--construction -o picture.pdf 1000 1000 50 -1000 50"
    "constructionAnimation|--construction --animate sweep.gif --fps 10 --duration 1.5 1000 1000 50"
    "describe|--describe 1000 1000 50 -1000 50 -50 50 -50 49.99 1000 -1e-300"
    "describeFarOff|--describe -- 3000 -2147483648 -1e-320 2147483647 4.9e-324"
    "describeLarge|--describe 1e6 1000 50"
    "density48|--density 48 -o - 1000 1000 50"
    "density192|--density 192 --format ppm -o - 1000 1000 50 -1000 50"
    "density144Bmp|--density 144 --format bmp -o - 1000 1000 50"
    "density120Jpeg|--density 120 --format jpg -o - 1000 1000 50"
    "density300Svg|--density 300 --format svg -o - 1000 1000 50"
    "densityConstructionPdf|--density 144 --construction -o picture.pdf 1000 1000 50"
    "densityAnimation|--density 144 --animate growth.webp --duration 1 1000 1000 50"
)

# Runs one side in its own folder: SIDE PROGRAM... ARGUMENTS...; standard output and errors
# land beside the folder.
run() {
    local side=$1
    shift
    rm -rf "${work:?}/$side"
    mkdir "$work/$side"
    (cd "$work/$side" && "$@" >"$work/$side.out" 2>"$work/$side.err")
}

failed=0
for row in "${cases[@]}"; do
    name=${row%%|*}
    read -r -a arguments <<<"${row#*|}"
    set +e
    run native "$native" -q "${arguments[@]}"
    x86=$?
    run cross "$@" "$foreign" -q "${arguments[@]}"
    cross=$?
    set -e
    if [ "$x86" != "$cross" ] || ! cmp -s "$work/native.out" "$work/cross.out" ||
        ! cmp -s "$work/native.err" "$work/cross.err" || ! diff -r "$work/native" "$work/cross" >/dev/null; then
        echo "FAIL $name: exit $x86 against $cross" >&2
        cmp "$work/native.out" "$work/cross.out" >&2 || true
        diff "$work/native.err" "$work/cross.err" >&2 || true
        diff -r "$work/native" "$work/cross" >&2 || true
        failed=1
    else
        echo "same $name: exit $x86, $(cat "$work/native.out" "$work"/native/* 2>/dev/null | wc -c) bytes"
    fi
done
exit $failed
