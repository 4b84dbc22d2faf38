#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree, holds it to lintian and to what a packager
# checks by hand, then unpacks it and runs both programs from the unpacked tree: the window
# under Xvfb until it shows, the tool on the recommended values.
#   package_deb.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
APP=
source "$source/scripts/xvfb-display.sh"
trap 'if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; fi; stop_xvfb; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work/pkg" -maxdepth 1 -name '*.deb')
name=$(basename "$deb")
# The version is the project's with the Debian changelog's revision.
revision=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
[[ $revision == "$version"-* ]] || fail "debian/changelog names $revision, the project $version"
version=$revision
[[ $name =~ ^konchoida_${version//./\\.}_(amd64|i386|x32|arm64)\.deb$ ]] ||
    fail "package name $name is not konchoida_${version}_<architecture>.deb"
echo "package: $name, $(stat -c %s "$deb") bytes"

# The control fields a packager checks by hand.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = konchoida ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[[ $(field Architecture) =~ ^(amd64|i386|x32|arm64)$ ]] || fail "Architecture: $(field Architecture)"
# The writers' libraries are linked like any other, so the package depends on them.
for dependency in libc6 libqt6gui6 libqt6widgets6 libsm6 libice6 libjpeg62-turbo libwebp7 \
    libwebpmux3 libgif7 zlib1g fonts-liberation; do
    [[ ", $(field Depends)," == *", $dependency"[\ ,]* ]] ||
        fail "Depends lacks $dependency: $(field Depends)"
done
# Qt's dialogs fall back to English without their translations: recommended, not required.
[ "$(field Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(field Recommends)"
[[ ", $(field Depends)," != *qt6-translations-l10n* ]] || fail "Depends names qt6-translations-l10n"
# The package carries its Debian documents although a plain install leaves them out.
contents=$(dpkg-deb -c "$deb")
for doc in changelog.Debian.gz copyright LICENSE; do
    grep -q "/usr/share/doc/konchoida/$doc" <<<"$contents" || fail "the package lacks $doc"
done
grep -q /usr/share/lintian/overrides/konchoida <<<"$contents" || fail "the package lacks its lintian overrides"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description"

# lintian: no error, no warning, and no hardening hint at any level.
lintian --info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }
cat "$work/lintian.log"
if grep -qE '^[EW]: |hardening-' "$work/lintian.log"; then fail "lintian"; fi

dpkg-deb -x "$deb" "$work/root"
for program in konchoida konchoida-render; do
    binary=$work/root/usr/bin/$program
    # Read each table whole: grep -q would close the pipe early and pipefail would trip.
    sections=$(readelf -SW "$binary")
    header=$(readelf -hW "$binary")
    segments=$(readelf -lW "$binary")
    dynamic=$(readelf -dW "$binary")
    symbols=$(readelf --dyn-syms -W "$binary")
    if grep -q '\.symtab' <<<"$sections"; then fail "$program is not stripped"; fi
    grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position independent"
    grep -q GNU_RELRO <<<"$segments" || fail "$program has no RELRO segment"
    grep -q BIND_NOW <<<"$dynamic" || fail "$program is not bound at start"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
done

# The unpacked tool draws the recommended curve exactly as the built one does.
"$work/root/usr/bin/konchoida-render" -o "$work/unpacked.png" 1000 1000 50 ||
    fail "the unpacked konchoida-render exited with $?"
"$build/render/konchoida-render" -o "$work/built.png" 1000 1000 50
cmp -s "$work/unpacked.png" "$work/built.png" ||
    fail "the unpacked konchoida-render drew another picture than the built one"
# JPEG comes from libjpeg, which the package depends on.
"$work/root/usr/bin/konchoida-render" -o "$work/unpacked.jpg" 1000 1000 50 ||
    fail "the unpacked konchoida-render could not write a JPEG"
"$build/render/konchoida-render" -o "$work/built.jpg" 1000 1000 50
cmp -s "$work/unpacked.jpg" "$work/built.jpg" ||
    fail "the unpacked konchoida-render wrote another JPEG than the built one"

# The unpacked window starts on a private X server and shows its window.
start_xvfb "$work"
"$work/root/usr/bin/konchoida" >"$work/konchoida.log" 2>&1 &
APP=$!
find_window "$APP" >/dev/null || { cat "$work/konchoida.log"; fail "no window"; }
kill -0 "$APP" 2>/dev/null || fail "the unpacked konchoida ended"
echo "the unpacked konchoida shows its window; konchoida-render drew the recommended curve"
