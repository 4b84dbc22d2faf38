# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack between staging the install tree and packing it, for the Debian package only.

# Every Debian system has the GPL text in base-files: link to it instead of a second copy.
file(GLOB_RECURSE licences "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/konchoida/LICENSE")
foreach(licence IN LISTS licences)
    file(REMOVE ${licence})
    file(CREATE_LINK ../../common-licenses/GPL-3 ${licence} SYMBOLIC)
endforeach()

# Strip as Debian's own packaging does: beside the symbols, the compiler's notes.
if(CPACK_KONCHOIDA_STRIP)
    file(GLOB binaries "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
    foreach(binary IN LISTS binaries)
        execute_process(COMMAND ${CPACK_KONCHOIDA_STRIP} --remove-section=.comment
                                --remove-section=.note --strip-unneeded ${binary}
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
