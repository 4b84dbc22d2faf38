#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A plain `cmake -S -B` of the source builds the tests where the libraries they link are
# present and leaves them out, with a line that names what is missing, where one is not; it
# never fails for a missing test library unless the tests were asked for. The libraries are
# hidden in a mount namespace of our own, one row after another; only CMake's configure runs.
#   configure_test_default.sh SOURCE_DIR
set -uo pipefail
source=$1
source "$(dirname "$0")/hide_test_tools.sh"
private_mounts "$0" "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
status=0
fail() { echo "FAIL: $*"; status=1; }
[ -e /usr/include/gtest/gtest.h ] && [ -e /usr/include/mpfr.h ] ||
    { echo "SKIP: GoogleTest and MPFR are not both installed here"; exit 77; }

# configure NAME EXPECTED ARGS...: EXPECTED is ON or OFF (BUILD_TESTING in the cache), or
# "fails"; the lines a configure that leaves the tests out prints must name what is missing.
configure() {
    local name=$1 expected=$2 build=$work/$1 missing
    shift 2
    cmake -S "$source" -B "$build" -G Ninja "$@" >"$build.log" 2>&1
    local rc=$?
    if [ "$expected" = fails ]; then
        [ "$rc" -ne 0 ] || fail "$name: configured, though the tests were asked for"
        return
    fi
    [ "$rc" -eq 0 ] || { tail -n 20 "$build.log"; fail "$name: the configure failed"; return; }
    grep -qx "BUILD_TESTING:BOOL=$expected" "$build/CMakeCache.txt" ||
        fail "$name: BUILD_TESTING is not $expected"
    missing=$(sed -n 's/^-- \(.*\) not found: building without the tests.*/\1/p' "$build.log")
    [ "$missing" = "${want_missing:-}" ] ||
        fail "$name: the configure says '$missing' is missing, not '${want_missing:-}'"
}

hidden=()
want_missing= configure everything-present ON
hide "$work/empty" "${mpfr_files[@]}"
want_missing=MPFR configure no-mpfr OFF
want_missing= configure no-mpfr-tests-asked-for fails -DBUILD_TESTING=ON
hide "$work/empty" "${gtest_files[@]}"
want_missing="GoogleTest and MPFR" configure neither OFF
umount "${mpfr_files[@]}" 2>/dev/null
want_missing=GoogleTest configure no-googletest OFF
[ "$status" -eq 0 ] && echo "the tests' default follows the libraries present"
exit "$status"
