#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The project's checks in two tiers, each stage timed; the times are printed at the end, also
# when a stage fails.
#
#   check.sh quick   the contributor's check (`make test`): the set-up, the build with warnings
#                    as errors, and the unit, app, e2e, dist and package tests
#   check.sh full    the gate CI runs (`make check-all`): `make test`, then the benchmark
#                    programs built and each run once (make bench-smoke), the monkey and
#                    the slow tests, the sanitizer build and its suites, the short fuzz runs,
#                    the software arithmetic's build and tests, the arm64 build with its
#                    tests under qemu, and the web page (make web-test: its build, the core's
#                    suites under node, the page in Chromium, Firefox ESR and WebKitGTK); the i386 and s390x
#                    builds run apart: make cross-i386, make cross-s390x
#
# MAKE, BUILD, ASAN_BUILD, FUZZ_BUILD and JOBS come from the Makefile.
set -uo pipefail
tier=${1:?quick or full}
make=${MAKE:-make}
build=${BUILD:-build}
jobs=${JOBS:-$(nproc)}

names=() times=() results=()
summary() {
    echo
    echo "== wall time of each stage"
    local i
    for i in "${!names[@]}"; do
        printf '  %-28s %5d s  %s\n' "${names[$i]}" "${times[$i]}" "${results[$i]}"
    done
    printf '  %-28s %5d s\n' total "$SECONDS"
}
trap summary EXIT

stage() {
    local name=$1 start=$SECONDS status=0
    shift
    echo "== $name"
    "$@" || status=$?
    names+=("$name")
    times+=($((SECONDS - start)))
    if [ "$status" -eq 0 ]; then
        results+=(ok)
    else
        results+=("FAILED ($status)")
        echo "== $name FAILED" >&2
        exit "$status"
    fi
}

# The e2e tests wait on the screen more than they compute, so they run two to a core.
quick_tests() {
    ctest --test-dir "$build" --output-on-failure -j $((jobs * 2)) -L 'unit|app|e2e|dist|package'
}

if [ "$tier" = quick ]; then
    stage setup bash scripts/setup.sh test
    stage build $make --no-print-directory build-werror
    stage "tests (unit app e2e dist)" quick_tests
else
    stage "make test" $make --no-print-directory test
    stage "benchmarks built, run once" $make --no-print-directory bench-smoke
    stage "slow tests" ctest --test-dir "$build" --output-on-failure -j "$jobs" -L 'monkey|slow' \
        --no-tests=ignore
    stage "sanitizer build and tests" $make --no-print-directory test-asan
    stage "fuzz build and short runs" $make --no-print-directory fuzz-short
    stage "software arithmetic" $make --no-print-directory test-soft
    stage "arm64 under qemu" $make --no-print-directory cross-arm64
    stage "web page" $make --no-print-directory web-test
fi
