# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes exactly what the installs into one place wrote, as their record lists it: the files,
# then the folders they created, where these are now empty. Folders that were there before
# stay, and so does a folder that holds something else.
#   cmake -DRECORDS=DIR -DPREFIX=PREFIX -P KonchoidaUninstall.cmake
# DESTDIR comes from the environment, as for the install; so may the prefix (KONCHOIDA_PREFIX),
# for an install made with `cmake --install --prefix`.
if(DEFINED ENV{KONCHOIDA_PREFIX})
    set(PREFIX "$ENV{KONCHOIDA_PREFIX}")
endif()
string(MD5 place "$ENV{DESTDIR}${PREFIX}")
set(record "${RECORDS}/${place}.txt")
if(NOT EXISTS "${record}")
    message(FATAL_ERROR "Nothing to uninstall from $ENV{DESTDIR}${PREFIX}: no install there "
                        "is recorded in ${RECORDS}")
endif()
file(STRINGS "${record}" lines)
set(dirs "")
foreach(line IN LISTS lines)
    if(line MATCHES "^file (.*)$")
        set(file "${CMAKE_MATCH_1}")
        if(IS_SYMLINK "${file}" OR EXISTS "${file}")
            message(STATUS "Removing ${file}")
            file(REMOVE "${file}")
            if(IS_SYMLINK "${file}" OR EXISTS "${file}")
                message(FATAL_ERROR "Could not remove ${file}")
            endif()
        else()
            message(STATUS "Already gone: ${file}")
        endif()
    elseif(line MATCHES "^dir (.*)$")
        list(APPEND dirs "${CMAKE_MATCH_1}")
    endif()
endforeach()
# The deepest first, so that a parent is empty by the time its turn comes.
list(SORT dirs)
list(REVERSE dirs)
foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}")
        file(GLOB entries LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
        if(NOT entries)
            message(STATUS "Removing the empty folder ${dir}")
            file(REMOVE_RECURSE "${dir}")
        endif()
    endif()
endforeach()
file(REMOVE "${record}")
