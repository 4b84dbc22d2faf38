#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the programs load, checked from outside.
#   program_linkage.sh no-qt PROGRAM...      no Qt library among all those the loader maps for
#                                            it (every writer of the tool is plain C++)
#   program_linkage.sh no-dlopen PROGRAM...  the program's own code loads no library at run
#                                            time: every writer is linked in
set -euo pipefail
mode=$1
shift
status=0
for program in "$@"; do
    case $mode in
    no-qt)
        found=$(ldd "$program" | grep -i 'libQt' || true)
        if [ -n "$found" ]; then
            echo "$program loads Qt:" >&2
            echo "$found" >&2
            status=1
        fi
        ;;
    no-dlopen)
        found=$(nm -D --undefined-only "$program" | grep -E ' (dlopen|dlmopen|dlsym|dlvsym)(@|$)' || true)
        if [ -n "$found" ]; then
            echo "$program loads libraries itself:" >&2
            echo "$found" >&2
            status=1
        fi
        ;;
    *)
        echo "usage: $0 no-qt|no-dlopen PROGRAM..." >&2
        exit 64
        ;;
    esac
done
exit $status
