#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# konchoida under Xvfb on its own accessibility bus: what a screen reader hears, in the
# order of focus (see screen_reader.py).
set -euo pipefail
: "${KONCHOIDA:?path of the konchoida program}"
here=$(cd "$(dirname "$0")" && pwd)

# A private session bus, on which the accessibility bus is started on demand.
if [ -z "${KONCHOIDA_SESSION_BUS:-}" ]; then
    # The accessibility bus puts its socket under XDG_RUNTIME_DIR (else in ~/.cache, shared
    # by every session): a folder of our own, so that runs side by side keep apart.
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    status=0
    env KONCHOIDA_SESSION_BUS=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- bash "$0" "$@" ||
        status=$?
    rm -rf "$runtime"
    exit "$status"
fi
. "$here/../../scripts/xvfb-session.sh"

out=${E2E_OUT:-$(mktemp -d)}
mkdir -p "$out"
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
}
trap cleanup EXIT

start_xvfb "$out"
# What a screen reader sets on the bus when it starts; here without one running.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KONCHOIDA" >"$out/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app")
xdotool windowfocus "$wid"
sleep 0.5
# Debian's pyatspi belongs to the system's Python.
if ! /usr/bin/python3 "$here/screen_reader.py" "$app"; then
    echo "konchoida's output:" >&2
    cat "$out/konchoida.log" >&2
    exit 1
fi
