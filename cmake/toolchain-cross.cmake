# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build on a Debian x86-64 machine for the Debian architecture KONCHOIDA_CROSS_ARCH:
# arm64 and i386 with their libraries installed beside the native ones (multiarch), s390x with
# them unpacked into KONCHOIDA_CROSS_SYSROOT (scripts/setup-cross.sh installs either). The
# programs and tests run under qemu-user.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KONCHOIDA_CROSS_ARCH KONCHOIDA_CROSS_SYSROOT)
if(KONCHOIDA_CROSS_ARCH STREQUAL "arm64")
    set(CMAKE_SYSTEM_PROCESSOR aarch64)
    set(triplet aarch64-linux-gnu)
    set(compiler_prefix aarch64-linux-gnu)
    set(emulator qemu-aarch64)
elseif(KONCHOIDA_CROSS_ARCH STREQUAL "i386")
    set(CMAKE_SYSTEM_PROCESSOR i686)
    set(triplet i386-linux-gnu)
    set(compiler_prefix i686-linux-gnu)
    # Under qemu too: not every x86-64 kernel runs 32-bit programs (containers often do not).
    set(emulator qemu-i386)
elseif(KONCHOIDA_CROSS_ARCH STREQUAL "s390x")
    set(CMAKE_SYSTEM_PROCESSOR s390x)
    set(triplet s390x-linux-gnu)
    set(compiler_prefix s390x-linux-gnu)
    if(NOT KONCHOIDA_CROSS_SYSROOT)
        message(FATAL_ERROR "The s390x build needs KONCHOIDA_CROSS_SYSROOT, its libraries' tree")
    endif()
    set(emulator qemu-s390x -L ${KONCHOIDA_CROSS_SYSROOT})
else()
    message(FATAL_ERROR "KONCHOIDA_CROSS_ARCH must be arm64, i386 or s390x, not '${KONCHOIDA_CROSS_ARCH}'")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_C_COMPILER ${compiler_prefix}-gcc)
set(CMAKE_CXX_COMPILER ${compiler_prefix}-g++)

# Libraries and headers of the target only; programs (moc, pkg-config) of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_PATH} "")
if(KONCHOIDA_CROSS_SYSROOT)
    set(CMAKE_SYSROOT ${KONCHOIDA_CROSS_SYSROOT})
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KONCHOIDA_CROSS_SYSROOT})
    set(ENV{PKG_CONFIG_LIBDIR}
        ${KONCHOIDA_CROSS_SYSROOT}/usr/lib/${triplet}/pkgconfig:${KONCHOIDA_CROSS_SYSROOT}/usr/share/pkgconfig)
else()
    set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triplet}/pkgconfig:/usr/share/pkgconfig)
endif()

# Qt's tools (moc, uic, rcc) come from the native Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# The target's dynamic loader and libraries lie in the multiarch folders or the sysroot, where
# qemu finds them.
# Not a cache entry, so that a build folder follows this file when it changes.
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
