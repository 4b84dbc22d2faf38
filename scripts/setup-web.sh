#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the web build and its tests need from Debian (emscripten, node, the three
# browser engines the page is tested in: Chromium, Firefox ESR, WebKitGTK's WebDriver and Xvfb,
# xdotool for the keys WebDriver cannot press, GoogleTest's sources, python3 for serving), and
# builds zlib and giflib for WebAssembly from their Debian source packages into build-web/deps/
# (include/ and lib/), once: emscripten's own ports would download them from elsewhere.
# Installs only what is missing.
#
#   scripts/setup-web.sh [DEPS_DIR]     (default: build-web/deps)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$here/build-web/deps}

packages=(emscripten nodejs node-acorn chromium firefox-esr webkit2gtk-driver xvfb xdotool googletest python3 dpkg-dev
          cmake ninja-build librsvg2-bin)

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo)
    else
        as_root=(false)
    fi
else
    as_root=()
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup-web: installing ${missing[*]}"
    if [ "${as_root[*]}" = false ]; then
        echo "setup-web: installing needs root: sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

stamp=$deps/.built
libs=(zlib giflib)
if [ -e "$stamp" ] && [ "$(cat "$stamp")" = "${libs[*]}" ] &&
   [ -e "$deps/lib/libz.a" ] && [ -e "$deps/lib/libgif.a" ]; then
    exit 0
fi

# apt-get source needs the source entries of the same archive the binaries come from: a copy
# of the Debian entries with the source type, beside them, when no source entry exists yet.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
    src_list=/etc/apt/sources.list.d/konchoida-deb-src.sources
    if [ -e /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${as_root[@]}" tee "$src_list" >/dev/null
    elif [ -e /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${as_root[@]}" tee /etc/apt/sources.list.d/konchoida-deb-src.list >/dev/null
    else
        echo "setup-web: no Debian archive configured for apt-get source" >&2
        exit 1
    fi
    "${as_root[@]}" apt-get update -q
fi

# The downloaded sources stay in sources/, so a rebuild fetches nothing. apt-get has checked
# them against the archive's signed index already; dpkg-source need not look for the keys.
work=$deps/src
downloads=$deps/sources
rm -rf "$work" "$deps/include" "$deps/lib"
mkdir -p "$work" "$downloads" "$deps/include" "$deps/lib"
# The newest version the archive serves: a mirror may list a security update's source and
# still lack its files, so older versions are tried in turn.
fetch_source() {
    local p=$1 v
    ls "$downloads/${p}_"*.dsc >/dev/null 2>&1 && return 0
    for v in $(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -u -r -V); do
        (cd "$downloads" && apt-get source -q --download-only "$p=$v" >/dev/null 2>&1) && return 0
    done
    echo "setup-web: no version of the source package $p could be fetched" >&2
    return 1
}
fetch_source zlib
fetch_source giflib
(cd "$work" && for dsc in "$downloads"/*.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)

# Emscripten's node (from nodesource or Debian) finds Debian's acorn only on this path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cflags=(-O2 -fno-fast-math)

# One emcc per file into one archive: quicker than their configure scripts, whose every probe
# would go through the compiler.
build_lib() { # name srcdir header... -- source...
    local name=$1 dir=$2
    shift 2
    local headers=() sources=()
    while [ "$1" != -- ]; do headers+=("$1"); shift; done
    shift
    sources=("$@")
    local objs=()
    for s in "${sources[@]}"; do
        emcc "${cflags[@]}" -I"$dir" -c "$dir/$s" -o "$work/$name-${s%.c}.o"
        objs+=("$work/$name-${s%.c}.o")
    done
    emar rcs "$deps/lib/lib$name.a" "${objs[@]}"
    for h in "${headers[@]}"; do cp "$dir/$h" "$deps/include/"; done
}

zdir=$(find "$work" -maxdepth 1 -type d -name 'zlib-*' | head -n1)
# The in-memory streams only: nothing in the page reads or writes files.
build_lib z "$zdir" zlib.h zconf.h -- adler32.c compress.c crc32.c deflate.c infback.c \
    inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c

gdir=$(find "$work" -maxdepth 1 -type d -name 'giflib-*' | head -n1)
gsources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c quantize.c)
[ -e "$gdir/openbsd-reallocarray.c" ] && gsources+=(openbsd-reallocarray.c)
build_lib gif "$gdir" gif_lib.h -- "${gsources[@]}"

# The versions built, for the record.
for d in "$zdir" "$gdir"; do basename "$d"; done >"$deps/VERSIONS"
echo "${libs[*]}" >"$stamp"
echo "setup-web: zlib and giflib for WebAssembly in $deps ($(tr '\n' ' ' <"$deps/VERSIONS"))"
