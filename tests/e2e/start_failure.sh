#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the window cannot be made: konchoida says so on stderr and ends with exit
# code 1, not with an abort.
set -uo pipefail
: "${KONCHOIDA:?path of the konchoida program}"

err=$(mktemp)
trap 'rm -f "$err"' EXIT
QT_QPA_PLATFORM=xcb DISPLAY=:65000 "$KONCHOIDA" 2>"$err" >/dev/null
status=$?
if [ "$status" -ne 1 ]; then
    echo "FAIL: exit code $status, expected 1" >&2
    cat "$err" >&2
    exit 1
fi
if ! grep -q '^Application Error$' "$err"; then
    echo "FAIL: no \"Application Error\" on stderr:" >&2
    cat "$err" >&2
    exit 1
fi
echo "PASS: exit code 1 with: $(tr '\n' ' ' <"$err")"
