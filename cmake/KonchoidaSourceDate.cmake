# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it packs: unless SOURCE_DATE_EPOCH is set already, the package's time
# stamps are the date of the last commit, or out of a git checkout the date of the latest
# Debian changelog entry, so that two builds of the same sources give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(konchoida_epoch "")
    find_program(konchoida_git git)
    if(konchoida_git AND EXISTS "${CPACK_KONCHOIDA_SOURCE_DIR}/.git")
        execute_process(COMMAND ${konchoida_git} -C "${CPACK_KONCHOIDA_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE konchoida_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
    endif()
    if(NOT konchoida_epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_KONCHOIDA_SOURCE_DIR}/debian/changelog"
                                -STimestamp
                        OUTPUT_VARIABLE konchoida_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
    endif()
    if(konchoida_epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${konchoida_epoch})
    else()
        message(WARNING "No date for SOURCE_DATE_EPOCH: the package will carry today's time stamps")
    endif()
endif()
