#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the built site as konchoida-web-RELEASE.tar.gz for any static host: the site's files
# with SHA256SUMS (every file's checksum, as the service worker holds them) and _headers (what
# to send with each file, from web/headers.txt, in the form several static hosts read; others
# are told the same in docs/web.md), and the archive's own checksum beside it.
#
#   web-dist.sh SITE_DIR OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
site=$1
out=$2
release=$(sed -n "s/^const kRelease = '\\(.*\\)';$/\\1/p" "$site/sw.js")
[ -n "$release" ] || { echo "web-dist: $site/sw.js names no release" >&2; exit 1; }
name=konchoida-web-$release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$site" "$work/$name"
(cd "$work/$name" && sha256sum -c --quiet SHA256SUMS)
{
    echo "/*"
    grep -v '^#' "$here/web/headers.txt" | grep ':' | sed 's/^/  /'
    grep '^\.' "$here/web/headers.txt" | while read -r ext kind; do
        printf '/*%s\n  Content-Type: %s\n' "$ext" "$kind"
    done
} >"$work/$name/_headers"
stamp=$(stat -c %Y "$site/sw.js")
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" \
    -czf "$out/$name.tar.gz" "$name"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "web-dist: $out/$name.tar.gz ($(du -h "$out/$name.tar.gz" | cut -f1)), checksum in $name.tar.gz.sha256"
