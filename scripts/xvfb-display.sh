# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for running konchoida on a private X server; source this file from bash.
#
#   start_xvfb DIR [ARG...]
#                         starts Xvfb (1280 x 1024, 24 bits, 96 dpi, no reset; ARGs go to Xvfb, e.g. a
#                         second screen) on a free display, exports DISPLAY and
#                         QT_QPA_PLATFORM=xcb, and gives the session a home of its own in
#                         DIR/home; stop_xvfb ends it (call it from a trap)
#   find_window PID       prints the id of the program's main window once it is shown
#   picture_of WID OUT    writes the 545 x 593 picture of the window WID to OUT
#   start_program_session ROOT
#                         for the scripts: finds the program (KONCHOIDA, or the build under
#                         ROOT), makes the folder WORK and starts Xvfb there; on exit, APP (a
#                         pid), Xvfb and WORK go away
#   enter_recommended_values WID
#                         types 1000, 1000 and 50 into the three fields and moves the focus to OK

for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run make setup)" >&2; exit 2; }
done

XVFB_PID=

start_xvfb() {
    local dir=$1
    shift
    # Xvfb picks a display that is free and writes its number to the file. It never resets:
    # a server that resets as its last client leaves refuses a client that connects meanwhile
    # (the next program, a window manager, a leftover client of the display's last server).
    rm -f "$dir/display"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 "$@" -dpi 96 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local waited=0
    until grep -qx '[0-9][0-9]*' "$dir/display" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$dir/xvfb.log" >&2
            return 1
        fi
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
    export QT_QPA_PLATFORM=xcb
    # The program and Qt keep settings (the file dialog's history, the last folder) in the
    # home: a fresh one, never the user's.
    rm -rf "$dir/home"
    mkdir -p "$dir/home/.config" "$dir/home/.cache" "$dir/home/.local/share" "$dir/home/.local/state"
    export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_CACHE_HOME="$dir/home/.cache" \
        XDG_DATA_HOME="$dir/home/.local/share" XDG_STATE_HOME="$dir/home/.local/state"
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

find_window() {
    local pid=$1 id
    id=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Konchoida Nicom' \
        2>/dev/null | head -n 1) || true
    if [ -z "$id" ]; then
        echo "the window of process $pid did not appear" >&2
        return 1
    fi
    echo "$id"
}

picture_of() {
    local wid=$1 out=$2
    # The picture Image1 stands at (440, 16) in the window's client area.
    import -window "$wid" -crop 545x593+440+16 +repage "$out"
}

enter_recommended_values() {
    # The keys go after the focus has arrived, in the server's order.
    timeout 10 xdotool windowfocus --sync "$1"
    # Edit1 has the focus; the order of focus is Edit1, OK, Nové zadání, Edit2, Edit3.
    xdotool type --delay 40 1000
    xdotool key --delay 40 Tab Tab Tab
    xdotool type --delay 40 1000
    xdotool key --delay 40 Tab
    xdotool type --delay 40 50
    xdotool key --delay 40 shift+Tab shift+Tab shift+Tab
}

start_program_session() {
    program=${KONCHOIDA:-$1/${BUILD:-build}/app/konchoida}
    [ -x "$program" ] || { echo "no program at $program (make build)" >&2; exit 1; }
    WORK=$(mktemp -d)
    APP=
    trap 'if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; fi; stop_xvfb; rm -rf "$WORK"' EXIT
    start_xvfb "$WORK"
}
