#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the arm64 cross build and its tests under emulation need: the cross compiler,
# qemu-user, and the arm64 libraries (Debian multiarch). Installs only what is missing.
set -euo pipefail

host_packages=(crossbuild-essential-arm64 qemu-user dpkg-cross)
arm64_packages=(
    libc6-dev libstdc++-12-dev libmpfr-dev libgmp-dev
    qt6-base-dev qt6-svg-dev libgl-dev libgif-dev libwebp-dev zlib1g-dev libjpeg-dev
    libsm-dev libice-dev
    libgtest-dev libgmock-dev qt6-qpa-plugins
    libqt6svg6 fonts-liberation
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

missing=()
for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
for p in "${arm64_packages[@]}"; do
    # Architecture-independent packages (fonts) carry no :arm64 suffix.
    arch=$(apt-cache show "$p" 2>/dev/null | sed -n 's/^Architecture: //p' | head -n1 || true)
    name="$p:arm64"
    [ "$arch" = all ] && name="$p"
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "${needs_root:-0}" = 1 ]; then
    echo "setup-cross-arm64: these packages are missing and installing them needs root:" >&2
    echo "    sudo dpkg --add-architecture arm64 && sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "setup-cross-arm64: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
