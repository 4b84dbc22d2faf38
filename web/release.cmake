# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Ties a built site into one release: writes into its sw.js the release's id and every other
# file of the site with its SHA-256, and the list as SHA256SUMS beside them, for publishers.
#
#   cmake -DSITE=DIR -DRELEASE=ID -P release.cmake
if(NOT SITE OR NOT RELEASE)
    message(FATAL_ERROR "release.cmake needs SITE and RELEASE")
endif()
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js SHA256SUMS)
list(SORT files)
set(entries "")
set(sums "")
foreach(path IN LISTS files)
    file(SHA256 ${SITE}/${path} hash)
    string(APPEND entries "    '${path}': '${hash}',\n")
    string(APPEND sums "${hash}  ${path}\n")
endforeach()
file(READ ${SITE}/sw.js worker)
set(marker "// <the release's files>\nconst kRelease = 'unreleased';\nconst kFiles = {};\n")
string(FIND "${worker}" "${marker}" at)
if(at LESS 0)
    message(FATAL_ERROR "${SITE}/sw.js lacks the place for the release's files")
endif()
string(REPLACE "${marker}" "const kRelease = '${RELEASE}';\nconst kFiles = {\n${entries}};\n" worker "${worker}")
string(SHA256 digest "${RELEASE}\n${sums}")
string(REPLACE "const kDigest = 'none';" "const kDigest = '${digest}';" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
file(SHA256 ${SITE}/sw.js hash)
string(APPEND sums "${hash}  sw.js\n")
file(WRITE ${SITE}/SHA256SUMS "${sums}")
