#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a make target needs, and only those that are missing.
#
#   setup.sh build   building and running the programs (make build, make run, make install)
#   setup.sh test    and the contributor's tests (make test)
#   setup.sh full    and the rest of the full gate: fuzzing, the Debian source package and its
#                    autopkgtest, the stress run (the cross builds and the web page install
#                    their own with scripts/setup-cross.sh and scripts/setup-web.sh)
#
# As root it installs what is missing; as a user it says the one apt-get line to run, or,
# when nothing is missing, nothing at all. `setup.sh TIER --list` only prints what the tier
# wants, one entry a line, and installs nothing.
set -euo pipefail
tier=${1:-build}

# An entry "a|b" is met by either package (pkgconf provides pkg-config, for one); the first
# is the one installed.
build_packages=(
    cmake ninja-build g++ make "pkg-config|pkgconf"
    qt6-base-dev libgl-dev libsm-dev libice-dev qt6-image-formats-plugins
    qt6-translations-l10n libgif-dev libwebp-dev zlib1g-dev libjpeg-dev
    fonts-liberation fontconfig
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
    poppler-utils qpdf librsvg2-bin libxml2-utils ffmpeg gifsicle optipng valgrind
    xvfb xauth x11-utils xdotool imagemagick
    python3 python3-pyatspi at-spi2-core dbus xclip x11-session-utils openbox wmctrl
    reuse desktop-file-utils appstream appstream-compose mandoc lintian dpkg-dev file binutils
    devscripts strace
)
full_packages=(
    clang libclang-rt-14-dev
    debhelper autopkgtest
    stress-ng
)

case $tier in
build) wanted=("${build_packages[@]}") ;;
test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
full) wanted=("${build_packages[@]}" "${test_packages[@]}" "${full_packages[@]}") ;;
*) echo "usage: setup.sh build|test|full [--list]" >&2; exit 64 ;;
esac
if [ "${2:-}" = --list ]; then
    printf '%s\n' "${wanted[@]}"
    exit 0
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for entry in "${wanted[@]}"; do
    IFS='|' read -ra choices <<<"$entry"
    met=
    for p in "${choices[@]}"; do
        installed "$p" && { met=1; break; }
    done
    [ -n "$met" ] || missing+=("${choices[0]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo)
    else
        echo "setup: these packages are missing and installing them needs root:" >&2
        # A Debian installed with a root password has no sudo: then it is root's line.
        if command -v sudo >/dev/null; then
            echo "    sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        else
            echo "    su -c 'apt-get update && apt-get install -y ${missing[*]}'" >&2
        fi
        echo "Run that, then run make again." >&2
        exit 1
    fi
else
    as_root=()
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
