#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every document a user or a distribution reads names every format the tool writes (as its
# --help lists them) and every item of the picture's menu, so that none falls behind the program.
# Usage: documents_name_formats.sh KONCHOIDA-RENDER SOURCE-DIR
set -u
tool=$1
src=$2
status=0

# The formats from --help: the words of the --format entry, up to the next option.
formats=$("$tool" --help | sed -n '/^ *--format /,/^ *--animate /p' | sed '$d' |
    tr -d '\n' | sed 's/([^)]*)//g; s/--[a-z]*//g; s/^[^:]*://' | grep -oE '[a-z]+' |
    grep -xE '[a-z]{3,4}' | grep -vx nebo | sort -u)
[ -n "$formats" ] || { echo "no formats in --help"; exit 1; }

# A document as a reader sees it: man pages without escapes, lines joined.
text_of() {
    case $1 in
    *.1) mandoc -T utf8 "$1" | col -b ;;
    *) cat "$1" ;;
    esac | tr -s ' \n\t' '   '
}

documents=(docs/man/konchoida.1 docs/man/konchoida-render.1 README.md
           data/cz.konchoida.Konchoida.metainfo.xml cmake/KonchoidaPackaging.cmake)
for doc in "${documents[@]}"; do
    text=$(text_of "$src/$doc")
    for format in $formats; do
        name=${format^^}
        [ "$format" = jpg ] && name=JPEG
        grep -qi -- "$name" <<<"$text" || { echo "$doc does not name $name"; status=1; }
    done
done

for doc in docs/man/konchoida.1 README.md; do
    text=$(text_of "$src/$doc")
    for item in "Uložit obrázek jako…" "Kopírovat obrázek" "Uložit animaci…"; do
        grep -qF -- "$item" <<<"$text" || { echo "$doc does not name the menu item $item"; status=1; }
    done
done
exit $status
