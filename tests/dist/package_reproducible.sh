#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package twice with `make package`, in two build trees at two different paths and
# at two different times, and requires the two .deb files to be byte-identical.
#   package_reproducible.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tree in first second-tree; do
    start=$SECONDS
    {
        make --no-print-directory -C "$source" package PACKAGE_BUILD="$work/$tree"
    } >"$work/$tree.log" 2>&1 || { tail -n 40 "$work/$tree.log"; fail "the $tree build"; }
    echo "$tree build: $((SECONDS - start)) s"
done
first=$(find "$work/first" -maxdepth 1 -name '*.deb')
second=$(find "$work/second-tree" -maxdepth 1 -name '*.deb')
[ -n "$first" ] && [ -n "$second" ] || fail "no package"
if ! cmp "$first" "$second"; then
    # Which members differ, to start the search.
    for deb in "$first" "$second"; do
        dpkg-deb -x "$deb" "$deb.root"
        (cd "$deb.root" && find . -type f -exec md5sum {} + | sort -k2) >"$deb.sums"
        dpkg-deb -c "$deb" >"$deb.list"
    done
    diff "$first.sums" "$second.sums" || true
    diff "$first.list" "$second.list" || true
    fail "two builds of the same sources differ"
fi
echo "$(basename "$first"): two builds are byte-identical ($(stat -c %s "$first") bytes, sha256 $(sha256sum <"$first" | cut -c1-16))"
