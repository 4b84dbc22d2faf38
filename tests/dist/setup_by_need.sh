#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A newcomer's `make run`, `make build` and `make install` set up only what building and running
# need: no test tool comes in with them, every test tool still comes in with `make test` or the
# full gate, and the tree they configure leaves the tests out. The set-up runs before the first
# configure, since on a fresh machine it is what brings CMake. Reads the set-up's lists and
# make's dry run; installs and builds nothing.
#   setup_by_need.sh SOURCE_DIR
set -uo pipefail
src=$1
status=0
fail() { echo "FAIL: $*"; status=1; }

tier() { bash "$src/scripts/setup.sh" "$1" --list | tr '|' '\n'; }
build_tier=$(tier build) || { echo "setup.sh build --list failed"; exit 1; }
gate_tiers=$( { tier test; tier full; }) || { echo "setup.sh test|full --list failed"; exit 1; }

# The test tools a newcomer must not be given, each with what needs it.
test_tools=(
    "libgtest-dev      the unit suites"
    "libgmock-dev      the unit suites"
    "libbenchmark-dev  the benchmarks"
    "libmpfr-dev       the arithmetic's oracle"
    "xvfb              the end-to-end tests"
    "xdotool           the end-to-end tests"
    "openbox           the end-to-end tests"
    "valgrind          the leak tests"
    "ffmpeg            the animation tests"
    "lintian           the package tests"
    "devscripts        the hardening check"
    "stress-ng         the stress run"
)
for row in "${test_tools[@]}"; do
    read -r package need <<<"$row"
    grep -qxF "$package" <<<"$build_tier" && fail "make run would install $package ($need)"
    grep -qxF "$package" <<<"$gate_tiers" || fail "no tier installs $package ($need)"
done

# Make's dry run of each newcomer's target, in a build folder that does not exist yet.
build=$(mktemp -d)/build
for target in run build install "$build/build.ninja"; do
    plan=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -n -s -C "$src" BUILD="$build" PREFIX="$build/prefix" "$target" 2>&1) ||
        { fail "make -n $target: $plan"; continue; }
    setups=$(grep -o 'scripts/setup\.sh [a-z]*' <<<"$plan" | sort -u)
    [ "$setups" = "scripts/setup.sh build" ] ||
        fail "make $target sets up '${setups//$'\n'/, }', not only the build's tier"
    configure=$(grep -m1 -- "cmake -S . -B $build " <<<"$plan")
    grep -q -- '-DBUILD_TESTING=OFF' <<<"$configure" ||
        fail "make $target configures with the tests: $configure"
    first=$(grep -m1 -n 'scripts/setup\.sh' <<<"$plan" | cut -d: -f1)
    first_cmake=$(grep -m1 -n 'cmake ' <<<"$plan" | cut -d: -f1)
    [ -n "$first" ] && [ -n "$first_cmake" ] && [ "$first" -lt "$first_cmake" ] ||
        fail "make $target runs CMake before the set-up"
done
rm -rf "$(dirname "$build")"
[ "$status" -eq 0 ] && echo "the newcomer's targets set up the build's tier only"
exit "$status"
