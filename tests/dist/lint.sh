#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One linter over the shipped files; passes only when the linter says nothing against them.
#   lint.sh reuse SOURCE_DIR | desktop FILE | appstream FILE | man FILE...
set -uo pipefail
kind=$1
shift

case $kind in
reuse)
    # Anything short of full compliance is a failure.
    reuse --root "$1" lint
    ;;
desktop)
    # A hint is printed but does not change the exit status: any output fails.
    out=$(desktop-file-validate "$@" 2>&1)
    status=$?
    [ -z "$out" ] || { echo "$out"; exit 1; }
    exit $status
    ;;
appstream)
    out=$(appstreamcli validate --no-net --no-color --explain "$@" 2>&1)
    status=$?
    echo "$out"
    [ $status -eq 0 ] || exit $status
    # Errors and warnings fail; pedantic notes (the id has capitals by design) do not.
    if grep -qE '^[EW]:' <<<"$out"; then exit 1; fi
    ;;
man)
    out=$(mandoc -T lint -W style "$@" 2>&1)
    status=$?
    [ -z "$out" ] || { echo "$out"; exit 1; }
    exit $status
    ;;
*)
    echo "unknown lint $kind" >&2
    exit 64
    ;;
esac
