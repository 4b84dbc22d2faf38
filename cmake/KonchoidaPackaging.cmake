# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package built by `cpack` (and `make package`) from the install rules.

# The package's architecture is the target's: the build machine's, or under a cross build the
# one of the toolchain's multiarch triplet (aarch64-linux-gnu gives arm64).
find_program(KONCHOIDA_DPKG_ARCHITECTURE dpkg-architecture)
find_program(KONCHOIDA_DPKG dpkg)
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE AND KONCHOIDA_DPKG_ARCHITECTURE)
    execute_process(COMMAND ${KONCHOIDA_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE}
                            -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE konchoida_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
elseif(KONCHOIDA_DPKG)
    execute_process(COMMAND ${KONCHOIDA_DPKG} --print-architecture
                    OUTPUT_VARIABLE konchoida_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT konchoida_deb_arch)
    set(konchoida_deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME konchoida)
set(CPACK_PACKAGE_VENDOR "The Konchoida developers")
set(CPACK_PACKAGE_CONTACT "The Konchoida developers <developers@konchoida.cz>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw the conchoid of Nicomedes segment by segment")
set(CPACK_PACKAGE_DESCRIPTION
"Konchoida draws the conchoid of Nicomedes, the plane curve
x = t + a*t/sqrt(b^2 + t^2), y = b + a*b/sqrt(b^2 + t^2).
The user types the upper bound of t, a whole number a and a non-zero b,
presses OK and watches the curve grow segment by segment over two yellow
axes. Further curves can be laid over the same picture, and the picture
can be wiped for a fresh start. The program's texts are Czech.

The package also contains konchoida-render, which draws the same picture
without a window and saves it as a PNG, BMP, PPM, JPEG or WebP file, as
SVG or PDF vectors, or as a GIF or WebP animation of the growing curve. The
window saves the same pictures and animations from the picture's menu.")
# debian/control says the same; the dist test package_description holds the two equal.
file(WRITE ${KONCHOIDA_GENERATED_DIR}/package-description.txt
     "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}\n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package ships debian/changelog, so it carries that changelog's version, revision
# included: the same version as the package dpkg-buildpackage builds from debian/. A source
# release has no debian/: its package is the first revision of the project's version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
if(EXISTS ${PROJECT_SOURCE_DIR}/debian/changelog)
    file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog konchoida_changelog_top LIMIT_COUNT 1)
    if(NOT konchoida_changelog_top MATCHES "^konchoida \\(([^)-]+)-([^)]+)\\) ")
        message(FATAL_ERROR "debian/changelog does not start with konchoida (<version>-<revision>)")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "debian/changelog names version ${CMAKE_MATCH_1}, the project ${PROJECT_VERSION}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${konchoida_deb_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://konchoida.cz/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is laid out in Liberation Sans; dpkg-shlibdeps adds the libraries. Qt's own
# dialogs speak Czech from Qt's translations, and English without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KonchoidaDebianStage.cmake)
set(CPACK_KONCHOIDA_STRIP ${CMAKE_STRIP})
set(CPACK_KONCHOIDA_SOURCE_DIR ${PROJECT_SOURCE_DIR})

include(CPack)

# The last install rule: the record that `make uninstall` reads.
konchoida_install_record()

add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DRECORDS=${KONCHOIDA_INSTALL_RECORDS}
            -DPREFIX=${CMAKE_INSTALL_PREFIX} -P ${CMAKE_CURRENT_LIST_DIR}/KonchoidaUninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)
