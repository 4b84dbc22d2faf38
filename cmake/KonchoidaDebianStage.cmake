# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack between staging the install tree and packing it, for the Debian package only.

# What a Debian package carries beside the install tree: the Debian changelog, the DEP-5
# copyright and what lintian is told of that changelog. A plain install leaves them out; a
# source release without debian/ packs without them.
file(GLOB stage_roots LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/konchoida")
if(EXISTS "${CPACK_KONCHOIDA_SOURCE_DIR}/debian/changelog")
    foreach(doc_dir IN LISTS stage_roots)
        get_filename_component(share_dir ${doc_dir}/../.. ABSOLUTE)
        execute_process(COMMAND gzip -9 -n -c "${CPACK_KONCHOIDA_SOURCE_DIR}/debian/changelog"
                        OUTPUT_FILE ${doc_dir}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
        file(COPY "${CPACK_KONCHOIDA_SOURCE_DIR}/debian/copyright" "${CPACK_KONCHOIDA_SOURCE_DIR}/LICENSE"
             DESTINATION ${doc_dir})
        file(MAKE_DIRECTORY ${share_dir}/lintian/overrides)
        file(COPY_FILE "${CPACK_KONCHOIDA_SOURCE_DIR}/debian/konchoida.lintian-overrides"
             ${share_dir}/lintian/overrides/konchoida)
        file(CHMOD ${doc_dir}/changelog.Debian.gz ${doc_dir}/copyright ${doc_dir}/LICENSE
             ${share_dir}/lintian/overrides/konchoida
             PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(CHMOD ${share_dir}/lintian ${share_dir}/lintian/overrides
             PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)
    endforeach()
endif()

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
