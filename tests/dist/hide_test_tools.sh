# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that build or configure as a machine without the test tools would:
# they hide the tools' files in a mount namespace of their own, so the machine itself keeps
# them.

# private_mounts SCRIPT ARGS...: runs the script again in a private mount namespace, once;
# where that is not allowed, the test is skipped (77).
private_mounts() {
    [ -z "${KONCHOIDA_TEST_TOOLS_HIDDEN:-}" ] || return 0
    unshare --mount --propagation private true 2>/dev/null ||
        { echo "SKIP: no private mount namespace here"; exit 77; }
    exec unshare --mount --propagation private env KONCHOIDA_TEST_TOOLS_HIDDEN=1 bash "$@"
}

# hide EMPTY-DIR PATH...: covers each folder among the paths with the empty folder and each
# file with an empty file, and adds what it covered to the array `hidden`.
hide() {
    local empty=$1 path
    shift
    for path; do
        if [ -d "$path" ]; then
            mount --bind "$empty" "$path"
        elif [ -f "$path" ]; then
            mount --bind /dev/null "$path"
        else
            continue
        fi
        hidden+=("$path")
    done
}

# The files of GoogleTest and MPFR, the libraries the tests link.
gtest_files=(/usr/include/gtest /usr/include/gmock /usr/src/googletest /usr/src/gtest
             /usr/lib/*/cmake/GTest /usr/lib/*/libgtest* /usr/lib/*/libgmock*)
mpfr_files=(/usr/include/mpfr.h /usr/lib/*/pkgconfig/mpfr.pc)
