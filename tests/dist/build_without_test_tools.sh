#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds with BUILD_TESTING=OFF as a distribution's build machine would, with
# GoogleTest, Google Benchmark, Xvfb and xdotool hidden in a private mount namespace: the
# programs must build without any test tool. The build takes a distribution's own hardening
# flag (-D_FORTIFY_SOURCE=3), which must stand, and the result must pass hardening-check.
#   build_without_test_tools.sh SOURCE_DIR
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/hide_test_tools.sh"
private_mounts "$0" "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
hidden=()
hide "$work/empty" "${gtest_files[@]}" "${mpfr_files[@]}" /usr/include/benchmark /usr/lib/*/cmake/benchmark \
    /usr/lib/*/libbenchmark* "$(command -v Xvfb || true)" "$(command -v xdotool || true)"
[ ! -s /usr/include/gtest/gtest.h ] || fail "GoogleTest is still visible"
echo "hidden: ${hidden[*]}"

if [ -e "$source/.git" ]; then
    tarball=$(bash "$source/scripts/dist.sh" "$work/dist") || fail "make dist"
    tar -xJf "$tarball" -C "$work"
    release=$work/$(basename "$tarball" .tar.xz)
else
    # Outside a checkout the source is a release already: built as it stands.
    release=$source
fi
[ ! -e "$release/debian" ] || fail "the source release holds debian/"
cmake -S "$release" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKONCHOIDA_WERROR=ON -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=3" \
    >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configure without the test tools"; }
grep -q '^BUILD_TESTING:BOOL=OFF$' "$work/build/CMakeCache.txt" ||
    fail "without GoogleTest the tests were not left out"
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "build without the test tools"; }
for program in app/konchoida render/konchoida-render; do
    [ -x "$work/build/$program" ] || fail "no $program"
done
"$work/build/render/konchoida-render" --version >/dev/null || fail "the tool does not run"
if grep -q -- '-D_FORTIFY_SOURCE=2' "$work/build/build.ninja"; then
    fail "the build's own -D_FORTIFY_SOURCE=3 was overridden"
fi
if command -v hardening-check >/dev/null; then
    hardening-check "$work/build/app/konchoida" "$work/build/render/konchoida-render" ||
        fail "hardening-check"
fi
DESTDIR=$work/root cmake --install "$work/build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "install"; }
[ -x "$work/root/usr/bin/konchoida-render" ] || fail "the install holds no konchoida-render"
if find "$work/root" -name changelog.Debian.gz -o -path '*lintian*' | grep -q .; then
    fail "a plain install wrote Debian's files"
fi
echo "built and installed the source release without debian/ and without the test tools"
