#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from debian/ as a distribution would, from a
# copy of the checked-out files with an upstream tarball beside it, holds both to lintian at
# its most pedantic (no tag at all, overrides shown), then runs the package's autopkgtest
# script against the unpacked binary package.
#   package_debian.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
upstream=${version%-*}
tree=$work/konchoida-$upstream
mkdir "$tree"
# The files of the checkout as they stand, changed or new ones included, ignored ones not.
git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && xargs -0 tar -cf - --no-recursion --ignore-failed-read) | tar -xf - -C "$tree"
# The upstream tarball, without the packaging, as the watch file would fetch it.
tar -C "$work" --exclude="konchoida-$upstream/debian" --sort=name --owner=0 --group=0 \
    -cJf "$work/konchoida_$upstream.orig.tar.xz" "konchoida-$upstream"

start=$SECONDS
(cd "$tree" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage"; }
echo "dpkg-buildpackage: $((SECONDS - start)) s"
changes=$work/konchoida_${version}_$(dpkg --print-architecture).changes
[ -f "$changes" ] || fail "no $changes"

# No tag of any level, informational and pedantic ones included; overrides are listed.
lintian --pedantic --display-info --show-overrides "$changes" \
    >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian failed"; }
cat "$work/lintian.log"
# Overridden tags (O:, each with its reason as N: lines above it) are allowed.
if grep -vE '^[NO]:( |$)|running with root privileges' "$work/lintian.log" | grep -q .; then
    fail "lintian reports tags"
fi

deb=$work/konchoida_${version}_$(dpkg --print-architecture).deb
for field in Depends; do
    echo "$field: $(dpkg-deb -f "$deb" "$field")"
done
[[ ", $(dpkg-deb -f "$deb" Depends)," == *", fonts-liberation,"* ]] ||
    fail "Depends lacks fonts-liberation"

# The autopkgtest's script, run from the source tree against the unpacked package.
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/autopkgtest"
(cd "$tree" && PATH=$work/root/usr/bin:$PATH AUTOPKGTEST_TMP=$work/autopkgtest \
    bash debian/tests/installed-programs) || fail "debian/tests/installed-programs"
