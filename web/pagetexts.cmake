# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's texts into the built index.html, from the same modules the page's script
# takes them from (windowtexts.js and pageonlytexts.js, written from the window's table and the
# core's, and texts.js): each element marked data-text="NAME" gets the text of NAME, and the
# title the window's. A page whose scripts cannot run (a browser that refuses them, a file
# opened from a folder) is never blank.
#
#   cmake -DSITE=DIR -P pagetexts.cmake
if(NOT SITE)
    message(FATAL_ERROR "pagetexts.cmake needs SITE")
endif()
set(names "")
foreach(module windowtexts.js pageonlytexts.js texts.js)
    file(STRINGS ${SITE}/${module} lines ENCODING UTF-8 REGEX "^export const [A-Za-z0-9]+ = '.*';$")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^export const ([A-Za-z0-9]+) = '(.*)';$" "\\1" name "${line}")
        string(REGEX REPLACE "^export const ([A-Za-z0-9]+) = '(.*)';$" "\\2" text "${line}")
        string(REPLACE "\\'" "'" text "${text}")
        string(REPLACE "\\\\" "\\" text "${text}")
        string(REPLACE "&" "&amp;" text "${text}")
        string(REPLACE "<" "&lt;" text "${text}")
        string(REPLACE ">" "&gt;" text "${text}")
        set(text_${name} "${text}")
        list(APPEND names ${name})
    endforeach()
    # A text that is another's: `export const groupTitle = windowTitle;`.
    file(STRINGS ${SITE}/${module} aliases ENCODING UTF-8 REGEX "^export const [A-Za-z0-9]+ = [A-Za-z0-9]+;$")
    foreach(line IN LISTS aliases)
        string(REGEX REPLACE "^export const ([A-Za-z0-9]+) = ([A-Za-z0-9]+);$" "\\1;\\2" pair "${line}")
        list(GET pair 0 name)
        list(GET pair 1 other)
        if(DEFINED text_${other})
            set(text_${name} "${text_${other}}")
        endif()
    endforeach()
endforeach()
file(READ ${SITE}/index.html page)
string(REGEX MATCHALL "data-text=\"[A-Za-z0-9]+\"></" marked "${page}")
foreach(mark IN LISTS marked)
    string(REGEX REPLACE "data-text=\"([A-Za-z0-9]+)\"></" "\\1" name "${mark}")
    if(NOT DEFINED text_${name})
        message(FATAL_ERROR "index.html marks data-text=\"${name}\", which no module of texts holds as one text")
    endif()
    string(REPLACE "${mark}" "data-text=\"${name}\">${text_${name}}</" page "${page}")
endforeach()
if(DEFINED text_windowTitle)
    string(REGEX REPLACE "<title>[^<]*</title>" "<title>${text_windowTitle}</title>" page "${page}")
endif()
file(WRITE ${SITE}/index.html "${page}")
