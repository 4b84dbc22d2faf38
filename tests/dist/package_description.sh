#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The package built from debian/ and the one cpack builds describe the program in the same
# words: debian/control's Description, unfolded, is the one CMake packs.
# Usage: package_description.sh CONTROL GENERATED-DESCRIPTION
set -u
control=$1
packed=$2
# The summary after "Description: ", then the body without its leading space, " ." blank.
described=$(sed -n '/^Description:/,/^[^ ]/p' "$control" |
    sed -e '/^[^ D]/d' -e 's/^Description: //' -e 's/^ \.$//' -e 's/^ //')
if [ "$described" != "$(cat "$packed")" ]; then
    echo "debian/control and cmake/KonchoidaPackaging.cmake describe the package differently:"
    diff <(printf '%s\n' "$described") "$packed"
    exit 1
fi
