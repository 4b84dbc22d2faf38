#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The recommended curve (1000 1000 50) as a PNG, a JPEG, a GIF animation and an SVG, held to
# the SHA-256 sums in recommended-pictures.sha256: the same bytes on every processor. The
# build's tests run it on the built tool (under a cross build through the target's emulator),
# the package's autopkgtest on the installed one.
#   recommended_pictures.sh RENDER [EMULATOR...]
set -euo pipefail
sums=$(cd "$(dirname "$0")" && pwd)/recommended-pictures.sha256
render=$1
shift
# A path, not a name looked up in PATH, stays valid in the work folder.
case $render in */*) render=$(cd "$(dirname "$render")" && pwd)/$(basename "$render") ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for output in recommended.png recommended.jpg recommended.svg; do
    "$@" "$render" -q -o "$output" 1000 1000 50
done
"$@" "$render" -q --animate recommended.gif 1000 1000 50
sha256sum --strict --check "$sums"
