# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps, for each place installed to (DESTDIR and prefix), a record of the files an install
# wrote and of the folders it had to create, so that `make uninstall` removes exactly those:
# an install into a staging tree orphans no earlier one, and no empty folder of ours is left.
# cpack's own staging install (under _CPack_Packages) is not recorded, so building a package
# never makes `uninstall` remove the system's files.
#
#   konchoida_install_dirs(DIR...)   before the install rules that write into DIR (relative to
#                                    the prefix, or absolute): notes which of its folders the
#                                    install is about to create
#   konchoida_install_record()       the last install rule: writes the record

set(KONCHOIDA_INSTALL_RECORDS ${CMAKE_BINARY_DIR}/install-records)

# The first install rules of all: where the records go, and the install script's own helpers.
install(CODE "set(konchoida_records \"${KONCHOIDA_INSTALL_RECORDS}\")")
install(CODE [[
    # The tests keep their own records, so that they never touch a user's.
    if(DEFINED ENV{KONCHOIDA_INSTALL_RECORDS})
        set(konchoida_records "$ENV{KONCHOIDA_INSTALL_RECORDS}")
    endif()
    function(konchoida_note_dirs)
        foreach(dir IN LISTS ARGN)
            if(NOT IS_ABSOLUTE "${dir}")
                set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
            endif()
            set(dir "$ENV{DESTDIR}${dir}")
            while(NOT EXISTS "${dir}")
                set_property(GLOBAL APPEND PROPERTY konchoida_created_dirs "${dir}")
                get_filename_component(dir "${dir}" DIRECTORY)
            endwhile()
        endforeach()
    endfunction()
]])

function(konchoida_install_dirs)
    install(CODE "konchoida_note_dirs(\"${ARGN}\")")
endfunction()

function(konchoida_install_record)
    install(CODE [[
        if(NOT "$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
            string(MD5 place "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
            set(record "${konchoida_records}/${place}.txt")
            # A second install into the same place keeps what the first one created.
            set(files "")
            set(dirs "")
            if(EXISTS "${record}")
                file(STRINGS "${record}" lines)
                foreach(line IN LISTS lines)
                    if(line MATCHES "^file (.*)$")
                        list(APPEND files "${CMAKE_MATCH_1}")
                    elseif(line MATCHES "^dir (.*)$")
                        list(APPEND dirs "${CMAKE_MATCH_1}")
                    endif()
                endforeach()
            endif()
            foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
                list(APPEND files "$ENV{DESTDIR}${file}")
            endforeach()
            get_property(created GLOBAL PROPERTY konchoida_created_dirs)
            list(APPEND dirs ${created})
            list(REMOVE_DUPLICATES files)
            list(REMOVE_DUPLICATES dirs)
            set(text "place $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}\n")
            foreach(file IN LISTS files)
                string(APPEND text "file ${file}\n")
            endforeach()
            foreach(dir IN LISTS dirs)
                string(APPEND text "dir ${dir}\n")
            endforeach()
            file(WRITE "${record}" "${text}")
        endif()
    ]])
endfunction()
