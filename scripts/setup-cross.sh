#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what a cross build for one Debian architecture and its tests need: the cross
# compiler, qemu-user, and that architecture's libraries. Installs only what is missing.
#   setup-cross.sh ARCH [SYSROOT]      ARCH: arm64, i386 or s390x
#
# arm64 and i386 libraries go beside the native ones (Debian multiarch). s390x ones cannot:
# the security archive carries no s390x, so the machine's security-updated libraries (libssl3,
# libpcre2, linux-libc-dev, …) have no s390x twin of the same version, which multiarch
# requires. They are unpacked with mmdebstrap into SYSROOT instead, a tree of s390x packages
# from the release and its updates alone; the compiler and qemu look there.
set -euo pipefail
arch=${1:?usage: setup-cross.sh arm64|i386|s390x [SYSROOT]}
case $arch in
    arm64 | i386) sysroot= ;;
    s390x) sysroot=${2:?setup-cross.sh s390x needs the sysroot folder} ;;
    *) echo "setup-cross: no cross build for $arch (arm64, i386 or s390x)" >&2; exit 64 ;;
esac

# Every architecture's programs run under qemu-user, i386 ones too: not every x86-64 kernel
# runs 32-bit programs.
host_packages=("crossbuild-essential-$arch" qemu-user dpkg-cross librsvg2-bin)
[ -n "$sysroot" ] && host_packages+=(mmdebstrap)
target_packages=(
    libc6-dev libstdc++-12-dev libmpfr-dev libgmp-dev
    qt6-base-dev libgl-dev libgif-dev libwebp-dev zlib1g-dev libjpeg-dev
    libsm-dev libice-dev
    libgtest-dev libgmock-dev qt6-qpa-plugins
    fonts-liberation
)

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo)
    else
        as_root=()
        needs_root=1
    fi
else
    as_root=()
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${host_packages[@]}"; do
    installed "$p" || missing+=("$p")
done
if [ -z "$sysroot" ]; then
    for p in "${target_packages[@]}"; do
        installed "$p:$arch" && continue
        # Architecture-independent packages (fonts) carry no :ARCH suffix.
        kind=$(apt-cache show "$p" 2>/dev/null | sed -n 's/^Architecture: //p' | head -n1 || true)
        name="$p:$arch"
        [ "$kind" = all ] && name="$p"
        installed "$name" || missing+=("$name")
    done
fi

if [ ${#missing[@]} -gt 0 ]; then
    if [ "${needs_root:-0}" = 1 ]; then
        echo "setup-cross: these packages are missing and installing them needs root:" >&2
        if [ -z "$sysroot" ]; then
            echo "    sudo dpkg --add-architecture $arch && sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        else
            echo "    sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        fi
        exit 1
    fi
    echo "setup-cross: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ -z "$sysroot" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        "${as_root[@]}" dpkg --add-architecture "$arch"
    fi
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The sysroot is made once, and again only when the list of packages changes.
if [ -n "$sysroot" ]; then
    stamp="$sysroot/.konchoida-packages"
    wanted="${target_packages[*]}"
    if ! { [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; }; then
        echo "setup-cross: unpacking the $arch libraries into $sysroot"
        rm -rf "$sysroot"
        mkdir -p "$(dirname "$sysroot")"
        # The machine's own Debian sources; the security archive, which has no s390x, is skipped.
        sources=$(mktemp --suffix=.sources)
        trap 'rm -f "$sources"' EXIT
        for f in /etc/apt/sources.list.d/*.sources; do
            if grep -qx 'Types: *deb' "$f"; then cat "$f" >>"$sources" && echo >>"$sources"; fi
        done
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        list=$(IFS=,; echo "${target_packages[*]}")
        mmdebstrap --quiet --variant=extract --architectures="$arch" --include="$list" \
            "$codename" "$sysroot" "$sources"
        echo "$wanted" >"$stamp"
    fi
    # qemu looks up every path in the sysroot first: the device nodes mmdebstrap leaves there
    # would stand for the machine's own (a pseudo-terminal opened through the sysroot's
    # dev/ptmx has no devpts behind it), so the programs under test get the machine's /dev.
    rm -rf "$sysroot/dev"
fi
