#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a private root as a distribution would (prefix /usr, DESTDIR), checks
# that exactly the expected files arrive, that AppStream compose takes the component with its
# icon, and that the uninstall step then removes exactly those files and the folders the
# install created, even after a second install into another place.
#   install_tree.sh BUILD_DIR SOURCE_DIR VERSION [HARDENED]
set -euo pipefail
build=$1
source=$2
version=$3
hardened=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
fail() { echo "FAIL: $*" >&2; exit 1; }

id=cz.konchoida.Konchoida
expected=(
    usr/bin/konchoida
    usr/bin/konchoida-render
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/$id.svg
    usr/share/man/man1/konchoida.1.gz
    usr/share/man/man1/konchoida-render.1.gz
    usr/share/doc/konchoida/NEWS
)
sizes=(16 22 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done

export KONCHOIDA_INSTALL_RECORDS=$work/records
mkdir -p "$KONCHOIDA_INSTALL_RECORDS"
# A folder that was there before the install, empty, must still be there after the uninstall.
mkdir -p "$root/usr/share/man/man1"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }

# Exactly the expected files, nothing missing and nothing extra.
diff -u <(printf '%s\n' "${expected[@]}" | sort) \
        <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the installed files differ from the expected list (- expected, + installed)"

# Each bitmap icon has the size of its folder, and each manual page is its source.
for size in "${sizes[@]}"; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" |
        grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon has another size"
done
for page in konchoida konchoida-render; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$source/docs/man/$page.1" ||
        fail "$page.1.gz is not the manual page from docs/man"
done
[ -x "$root/usr/bin/konchoida-render" ] || fail "konchoida-render is not executable"
# The hardening a distribution checks for: PIE, stack protector, fortified calls, RELRO,
# immediate binding, stack clash and (on x86) control-flow protection.
if [ "$hardened" = 1 ]; then
    hardening-check "$root/usr/bin/konchoida" "$root/usr/bin/konchoida-render" \
        >"$work/hardening.log" 2>&1 || { cat "$work/hardening.log"; fail "hardening-check"; }
fi

# The installed tool writes what its libraries encode: a JPEG and a GIF, byte for byte the
# build's.
for picture in c.jpg:-o c.gif:--animate; do
    name=${picture%%:*} option=${picture#*:}
    "$root/usr/bin/konchoida-render" -q "$option" "$work/installed-$name" 10 10 1 ||
        fail "the installed konchoida-render could not write $name"
    "$build/render/konchoida-render" -q "$option" "$work/built-$name" 10 10 1
    cmp -s "$work/installed-$name" "$work/built-$name" ||
        fail "the installed konchoida-render wrote another $name than the built one"
done

# Every file that names the version names the project's: what | file | pattern.
v=${version//./\\.}
rows=(
    "NEWS|usr/share/doc/konchoida/NEWS|^Konchoida $v "
    "metainfo|usr/share/metainfo/$id.metainfo.xml|<release version=\"$v\""
    "konchoida(1)|usr/share/man/man1/konchoida.1.gz|^\\.TH .* \"Konchoida $v\""
    "konchoida-render(1)|usr/share/man/man1/konchoida-render.1.gz|^\\.TH .* \"Konchoida $v\""
)
for row in "${rows[@]}"; do
    IFS='|' read -r what file pattern <<<"$row"
    text=$(zcat -f "$root/$file")
    grep -qE "$pattern" <<<"$text" || fail "$what does not name version $version"
done

# A software centre's view: compose must accept the component and cache its icon.
appstreamcli compose --no-net --no-color --prefix=/usr --origin=konchoida \
    --result-root="$work/catalog" "$root" >"$work/compose.log" 2>&1 ||
    { cat "$work/compose.log"; fail "appstreamcli compose rejected the install tree"; }
catalog=$(zcat "$work/catalog/usr/share/swcatalog/xml/konchoida.xml.gz")
grep -q "<id>$id</id>" <<<"$catalog" || fail "compose dropped the component"
for size in 64 128; do
    grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$id.png</icon>" \
        <<<"$catalog" || fail "compose cached no ${size}x${size} icon"
done

# A second install, into a staging tree, must not make the first one's files forgotten.
DESTDIR=$work/staging cmake --install "$build" --prefix /usr >"$work/install2.log" ||
    { cat "$work/install2.log"; fail "the second cmake --install"; }

# The uninstall step removes what was installed and the folders the install created, and
# leaves a file it did not install and a folder that was there before.
touch "$root/usr/share/applications/other.desktop"
DESTDIR=$root cmake -DRECORDS="$KONCHOIDA_INSTALL_RECORDS" -DPREFIX=/usr \
    -P "$source/cmake/KonchoidaUninstall.cmake" >"$work/uninstall.log" ||
    { cat "$work/uninstall.log"; fail "uninstall"; }
left=$(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$left" = "usr usr/share usr/share/applications usr/share/applications/other.desktop usr/share/man usr/share/man/man1 " ] ||
    fail "after uninstall, expected only the foreign file and the earlier folder, found: $left"
DESTDIR=$work/staging cmake -DRECORDS="$KONCHOIDA_INSTALL_RECORDS" -DPREFIX=/usr \
    -P "$source/cmake/KonchoidaUninstall.cmake" >"$work/uninstall2.log" ||
    { cat "$work/uninstall2.log"; fail "uninstall of the staging tree"; }
[ -z "$(ls -A "$work/staging")" ] || fail "the staging tree is not empty: $(cd "$work/staging" && find .)"
echo "install tree: ${#expected[@]} files installed, composed and removed"
