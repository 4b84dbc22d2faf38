#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a private root as a distribution would (prefix /usr, DESTDIR), checks
# that exactly the expected files arrive, that AppStream compose takes the component with its
# icon, and that the uninstall step then removes exactly those files.
#   install_tree.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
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
    usr/share/doc/konchoida/LICENSE
    usr/share/doc/konchoida/copyright
    usr/share/doc/konchoida/changelog.Debian.gz
    usr/share/doc/konchoida/NEWS
    usr/share/lintian/overrides/konchoida
)
sizes=(16 22 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done

export KONCHOIDA_INSTALLED_LIST=$work/installed.txt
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

# Every file that names the version names the project's: what | file | pattern.
v=${version//./\\.}
rows=(
    "changelog|usr/share/doc/konchoida/changelog.Debian.gz|^konchoida \\($v-[0-9][^)]*\\) "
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

# The uninstall step removes what was installed and leaves a file it did not install.
touch "$root/usr/share/applications/other.desktop"
cmake -DMANIFEST="$KONCHOIDA_INSTALLED_LIST" -P "$source/cmake/KonchoidaUninstall.cmake" \
    >"$work/uninstall.log" || { cat "$work/uninstall.log"; fail "uninstall"; }
left=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||')
[ "$left" = usr/share/applications/other.desktop ] ||
    fail "after uninstall, expected only the foreign file to remain, found: $left"
echo "install tree: ${#expected[@]} files installed, composed and removed"
