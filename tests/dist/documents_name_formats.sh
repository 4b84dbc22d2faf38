#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every document a user or a distribution reads names every format of the writers' table and
# every item of the picture's menu, and the tool's page its every option and exit code, so that
# none falls behind the program. The names come from
# the program (tests/tools/documented_names.cpp), not from a second list.
# Usage: documents_name_formats.sh DOCUMENTED-NAMES SOURCE-DIR
set -u
names=$1
src=$2
status=0

listed=$("$names") || { echo "$names failed"; exit 1; }
mapfile -t formats < <(awk -F'\t' '$1 == "format" { print $2 }' <<<"$listed" | sort -u)
mapfile -t items < <(awk -F'\t' '$1 == "menu" { print $2 }' <<<"$listed")
[ "${#formats[@]}" -gt 0 ] || { echo "no formats listed"; exit 1; }
[ "${#items[@]}" -gt 0 ] || { echo "no menu items listed"; exit 1; }

# A document as a reader sees it: man pages without escapes, lines joined.
text_of() {
    case $1 in
    *.1) mandoc -T utf8 "$1" | col -b ;;
    # The package description only: a build dependency such as librsvg2-bin names no format.
    */control) sed -n '/^Description:/,/^$/p' "$1" ;;
    *) cat "$1" ;;
    esac | tr -s ' \n\t' '   '
}

# A format is named by its title as a word of its own: "PNG", "WebP", "JPEG".
documents=(docs/man/konchoida.1 docs/man/konchoida-render.1 README.md docs/using.md
           data/cz.konchoida.Konchoida.metainfo.xml debian/control cmake/KonchoidaPackaging.cmake)
for doc in "${documents[@]}"; do
    # The source release leaves debian/ out; a checkout holds it.
    [[ $doc == debian/* && ! -e $src/.git && ! -e $src/$doc ]] && continue
    text=$(text_of "$src/$doc")
    for format in "${formats[@]}"; do
        grep -qiw -- "$format" <<<"$text" || { echo "$doc does not name $format"; status=1; }
    done
done

for doc in docs/man/konchoida.1 README.md docs/using.md; do
    text=$(text_of "$src/$doc")
    for item in "${items[@]}"; do
        grep -qF -- "$item" <<<"$text" || { echo "$doc does not name the menu item $item"; status=1; }
    done
done

# The settings file and the environment: the window's manual page says them where a reader
# looks for them (FILES, ENVIRONMENT), and the README and the user's guide name the file.
mapfile -t files < <(awk -F'\t' '$1 == "file" { print $2 }' <<<"$listed")
mapfile -t variables < <(awk -F'\t' '$1 == "environment" { print $2 }' <<<"$listed")
[ "${#files[@]}" -gt 0 ] && [ "${#variables[@]}" -gt 0 ] || { echo "no files or variables listed"; exit 1; }
section() { # section PAGE NAME: the text of one section of a manual page
    mandoc -T utf8 "$1" | col -b | awk -v name="$2" '/^[A-Z]/ { on = ($0 == name) } on' | tr -s ' \n\t' '   '
}
page=$src/docs/man/konchoida.1
for file in "${files[@]}"; do
    grep -qF -- "$file" <<<"$(section "$page" FILES)" ||
        { echo "konchoida(1) FILES does not name $file"; status=1; }
    for doc in README.md docs/using.md; do
        grep -qF -- "$file" "$src/$doc" || { echo "$doc does not name $file"; status=1; }
    done
done
for variable in "${variables[@]}"; do
    grep -qw -- "$variable" <<<"$(section "$page" ENVIRONMENT)" ||
        { echo "konchoida(1) ENVIRONMENT does not name $variable"; status=1; }
done

# Both manual pages say under FILES what each format needs beyond the program, so that a new
# format cannot arrive without its line there.
for page in konchoida konchoida-render; do
    needs=$(section "$src/docs/man/$page.1" FILES)
    for format in "${formats[@]}"; do
        grep -qiw -- "$format" <<<"$needs" ||
            { echo "$page(1) FILES does not say what $format needs"; status=1; }
    done
done

# The tool's page describes every option of its table, and every exit code of its enum under
# EXIT STATUS, each as an entry of its own (.TP, then the code in bold).
mapfile -t options < <(awk -F'\t' '$1 == "option" { print $2 }' <<<"$listed")
mapfile -t codes < <(awk -F'\t' '$1 == "exit" { print $2 }' <<<"$listed")
[ "${#options[@]}" -gt 0 ] && [ "${#codes[@]}" -gt 0 ] || { echo "no options or exit codes listed"; exit 1; }
page=$src/docs/man/konchoida-render.1
text=$(text_of "$page")
for option in "${options[@]}"; do
    grep -qF -- "$option" <<<"$text" || { echo "$page does not name $option"; status=1; }
done
documented_codes=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page" | awk 'previous == ".TP" && $1 == ".B" { print $2 } { previous = $0 }')
for code in "${codes[@]}"; do
    grep -qx -- "$code" <<<"$documented_codes" || { echo "$page does not describe exit code $code"; status=1; }
done
[ "$(wc -l <<<"$documented_codes")" -eq "${#codes[@]}" ] ||
    { echo "$page describes exit codes the program does not have: $documented_codes"; status=1; }

# The window's pace and the picture's size, where a document repeats them, and the picture's
# place in the window, where the test X server's script cuts the picture out of a screenshot.
pace=$(awk -F'\t' '$1 == "pace" { print $2 }' <<<"$listed")
size=$(awk -F'\t' '$1 == "picture" { print $2 }' <<<"$listed")
geometry=$(awk -F'\t' '$1 == "picture" { print $3 }' <<<"$listed")
[ -n "$pace" ] && [ -n "$size" ] && [ -n "$geometry" ] || { echo "no pace or picture listed"; exit 1; }
for doc in README.md docs/using.md docs/man/konchoida-render.1; do
    text=$(text_of "$src/$doc")
    grep -qF -- "$pace" <<<"$text" || { echo "$doc does not name the pace $pace"; status=1; }
    grep -qF -- "$size" <<<"$text" || { echo "$doc does not name the picture's size $size"; status=1; }
done
grep -qF -- "-crop $geometry " "$src/scripts/xvfb-display.sh" ||
    { echo "scripts/xvfb-display.sh does not cut out the picture at $geometry"; status=1; }

# Every relative link of the README and of the pages in docs/ leads to a file that exists, and
# a link to a place in a page to one of its headings, so that no page moved or renamed, and no
# heading reworded, leaves a reader at a dead end. The anchors are the headings as GitHub
# makes them: lower case, punctuation gone, spaces as hyphens.
anchors_of() {
    awk '/^ *```/ { code = !code; next } !code && /^#+ /' "$1" |
        LC_ALL=C.UTF-8 sed -E 's/^#+[[:space:]]+//; s/[[:space:]]+$//; s/.*/\L&/;
                               s/[^[:alnum:] _-]//g; s/ /-/g'
}
links_of() { # the targets of a page's links and pictures, outside its code
    awk '/^ *```/ { code = !code; next } !code && !/^    /' "$1" | sed 's/`[^`]*`//g' |
        grep -oE '\]\([^) ]+' | sed 's/^](//'
}
pages=("$src/README.md" "$src"/docs/*.md)
[ -e "${pages[1]}" ] || { echo "no pages in docs/"; exit 1; }
for page in "${pages[@]}"; do
    while read -r target; do
        [[ $target =~ ^[a-z][a-z0-9+.-]*: ]] && continue
        file=${target%%#*}
        [ "$file" = "$target" ] && anchor= || anchor=${target#*#}
        if [ -z "$file" ]; then file=$page; else file=$(dirname "$page")/$file; fi
        name=${page#"$src"/}
        [ -e "$file" ] || { echo "$name links to $target, which does not exist"; status=1; continue; }
        [ -z "$anchor" ] || grep -qxF -- "$anchor" <<<"$(anchors_of "$file")" ||
            { echo "$name links to $target, a heading the page does not have"; status=1; }
    done < <(links_of "$page")
done
exit $status
