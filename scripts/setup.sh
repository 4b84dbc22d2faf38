#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Konchoida need, and only
# those that are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config clang libclang-rt-14-dev
    qt6-base-dev libgl-dev libsm-dev libice-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-image-formats-plugins qt6-svg-dev libgif-dev libwebp-dev libmpfr-dev poppler-utils
    ffmpeg gifsicle optipng valgrind zlib1g-dev libjpeg-dev
    xvfb xauth x11-utils xdotool imagemagick fonts-liberation fontconfig
    python3 python3-pyatspi at-spi2-core dbus xclip x11-session-utils openbox wmctrl
    stress-ng
    reuse desktop-file-utils appstream appstream-compose mandoc lintian dpkg-dev file binutils
    debhelper devscripts autopkgtest
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo)
    else
        echo "setup: these packages are missing and installing them needs root:" >&2
        echo "    sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        echo "Run that, then run make again." >&2
        exit 1
    fi
else
    as_root=()
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
