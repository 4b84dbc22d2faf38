# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The web build, included by the top-level list under KONCHOIDA_WEB: the core with the exact
# software arithmetic (WebAssembly's long double is a 128-bit quad), the Qt-free encoders over
# zlib and giflib built from Debian's sources (scripts/setup-web.sh, KONCHOIDA_WEB_DEPS), the
# page's module and site (web/), and the core's GoogleTest suites run under node.
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "KONCHOIDA_WEB needs emscripten: emcmake cmake ...")
endif()

set(KONCHOIDA_ARITHMETIC soft CACHE STRING "Back end of the extended arithmetic" FORCE)
set(KONCHOIDA_WEB_DEPS ${PROJECT_SOURCE_DIR}/build-web/deps CACHE PATH
    "zlib and giflib for WebAssembly (include/, lib/), from scripts/setup-web.sh")

# clang takes -frounding-math for WebAssembly in a flag check, then refuses it ("unsupported
# rounding mode on this target") in every unit with floating-point code.
set(KONCHOIDA_HAVE_ROUNDING_MATH OFF CACHE INTERNAL "clang refuses -frounding-math for wasm32")

# What emscripten's libc++ lacks of <charconv>, in every unit of the web build.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/libcxxcompat.h")

# The core reports arithmetic errors as C++ exceptions: emscripten catches none unless asked.
# WebAssembly's own exceptions, not emscripten's JavaScript ones, whose glue around every call
# that may throw cost a fifth of the page's tick; every browser and node the page serves runs
# them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

foreach(lib z gif)
    if(NOT EXISTS ${KONCHOIDA_WEB_DEPS}/lib/lib${lib}.a)
        message(FATAL_ERROR "${KONCHOIDA_WEB_DEPS}/lib/lib${lib}.a is missing: scripts/setup-web.sh")
    endif()
endforeach()
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${KONCHOIDA_WEB_DEPS}/lib/libz.a
                      INTERFACE_INCLUDE_DIRECTORIES ${KONCHOIDA_WEB_DEPS}/include)
add_library(GIF::GIF STATIC IMPORTED)
set_target_properties(GIF::GIF PROPERTIES IMPORTED_LOCATION ${KONCHOIDA_WEB_DEPS}/lib/libgif.a
                      INTERFACE_INCLUDE_DIRECTORIES ${KONCHOIDA_WEB_DEPS}/include)

if(BUILD_TESTING)
    enable_testing()
    # emcmake's own emulator setting passes node a flag node 20 refuses; the tests are single
    # files (the .wasm inside), so plain node runs them.
    find_program(KONCHOIDA_NODE NAMES node nodejs REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KONCHOIDA_NODE} CACHE FILEPATH "Runs the tests" FORCE)
    # GoogleTest from Debian's googletest source package, compiled for WebAssembly here.
    set(KONCHOIDA_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
    add_library(gtest_web STATIC ${KONCHOIDA_GTEST_SOURCE}/src/gtest-all.cc)
    target_include_directories(gtest_web SYSTEM PUBLIC ${KONCHOIDA_GTEST_SOURCE}/include
                               PRIVATE ${KONCHOIDA_GTEST_SOURCE})
    # Not ours, so without our warnings, but in the same language as the suites that use it.
    target_compile_features(gtest_web PRIVATE cxx_std_20)
    add_library(GTest::gtest ALIAS gtest_web)
endif()

add_subdirectory(arith)
add_subdirectory(plot)
set(KONCHOIDA_DESKTOP_WRITERS OFF CACHE BOOL "The desktop programs' writers need libjpeg and libwebp" FORCE)
add_subdirectory(writers)
add_subdirectory(web)
if(BUILD_TESTING)
    add_subdirectory(tests/support)
    add_subdirectory(tests/core)
    add_subdirectory(tests/web/unit)
endif()
