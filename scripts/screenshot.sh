#!/usr/bin/env bash
# Makes docs/screenshot.png: the window with the recommended curve traced to its end, under Xvfb.
# KONCHOIDA names the program (default: build/app/konchoida).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${KONCHOIDA:-$root/${BUILD:-build}/app/konchoida}
[ -x "$program" ] || { echo "no program at $program (make build)" >&2; exit 1; }
. "$root/scripts/xvfb-session.sh"

work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"
"$program" >"$work/konchoida.log" 2>&1 &
app=$!
wid=$(find_window "$app")
enter_recommended_values "$wid"
picture_of "$wid" "$work/empty.png"
xdotool key space

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# The curve is finished when the picture, no longer empty, has stopped changing.
cp "$work/empty.png" "$work/before.png"
for _ in $(seq 1 90); do
    sleep 1
    picture_of "$wid" "$work/now.png"
    if [ "$(differing "$work/before.png" "$work/now.png")" = "0" ] &&
        [ "$(differing "$work/empty.png" "$work/now.png")" != "0" ]; then
        break
    fi
    mv "$work/now.png" "$work/before.png"
done

mkdir -p "$root/docs"
import -window "$wid" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
