#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the upstream source release DIR/konchoida-<version>.tar.xz from the last commit:
# every tracked file but debian/, which is the Debian packaging's. The archive is the same
# for the same commit (git archive stamps every entry with the commit's time).
#   dist.sh DIR
set -euo pipefail
dir=${1:?usage: dist.sh DIR}
cd "$(dirname "$0")/.."
[ -e .git ] || { echo "dist: needs a git checkout" >&2; exit 1; }
version=$(sed -n 's/^project(konchoida VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "dist: no version in CMakeLists.txt" >&2; exit 1; }
mkdir -p "$dir"
tarball=$dir/konchoida-$version.tar.xz
git archive --format=tar --prefix="konchoida-$version/" HEAD -- . ':(exclude)debian' |
    xz -9 -T1 >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
