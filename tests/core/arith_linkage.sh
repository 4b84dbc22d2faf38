#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the programs hold of the arithmetic, checked from outside.
#   arith_linkage.sh no-x87 PROGRAM...   no x87 instruction in the machine code (a build with the
#                                        software arithmetic computes nothing in long double)
#   arith_linkage.sh no-mpfr PROGRAM...  neither MPFR nor GMP among the dynamic symbols and the
#                                        libraries it needs (MPFR is the tests' oracle only)
set -euo pipefail
mode=$1
shift
status=0
for program in "$@"; do
    case $mode in
    no-x87)
        # Every x87 mnemonic starts with "f"; of the others only fxsave/fxrstor (the SSE state,
        # x87 included) and femms (3DNow!) do.
        found=$(objdump -d --no-show-raw-insn "$program" |
            awk -F'\t' 'NF >= 2 { split($2, word, " "); print word[1] }' |
            grep -E '^f' | grep -v -E '^(fxsave|fxrstor|femms)' | sort | uniq -c || true)
        if [ -n "$found" ]; then
            echo "$program holds x87 instructions:" >&2
            echo "$found" >&2
            status=1
        fi
        ;;
    no-mpfr)
        found=$( { nm -D "$program"; objdump -p "$program" | awk '$1 == "NEEDED"'; } |
            grep -i -E 'mpfr|gmp' || true)
        if [ -n "$found" ]; then
            echo "$program uses MPFR or GMP:" >&2
            echo "$found" >&2
            status=1
        fi
        ;;
    *)
        echo "usage: $0 no-x87|no-mpfr PROGRAM..." >&2
        exit 64
        ;;
    esac
done
exit $status
