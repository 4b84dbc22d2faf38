# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The usual hardening of a distribution build: fortified libc calls, stack protector, stack
# clash protection, control-flow protection on x86, PIE and a read-only relocation table bound
# at start. Each is added only when the flags given to the build do not already choose it, so
# that a distribution's own choice (say -D_FORTIFY_SOURCE=3) stands. GCC and Clang both take
# these flags.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

string(TOUPPER "${CMAKE_BUILD_TYPE}" konchoida_build_type)
set(konchoida_given_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${konchoida_build_type}}")
set(konchoida_given_link_flags "${CMAKE_EXE_LINKER_FLAGS}")

# True when the given flags already set what PATTERN matches.
function(konchoida_flag_given pattern out)
    if(konchoida_given_flags MATCHES "${pattern}")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Adds FLAG to every compilation unless PATTERN is in the given flags or the compiler lacks it.
function(konchoida_harden flag pattern)
    konchoida_flag_given("${pattern}" given)
    if(given)
        return()
    endif()
    string(MAKE_C_IDENTIFIER "KONCHOIDA_HAVE${flag}" have)
    check_cxx_compiler_flag(${flag} ${have})
    if(${have})
        add_compile_options(${flag})
    endif()
endfunction()

check_pie_supported(OUTPUT_VARIABLE konchoida_pie_message LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
    message(WARNING "Executables are built without PIE: ${konchoida_pie_message}")
endif()

konchoida_harden(-fstack-protector-strong "-f(no-)?stack-protector")
konchoida_harden(-fstack-clash-protection "-f(no-)?stack-clash-protection")
if(KONCHOIDA_X86)
    konchoida_harden(-fcf-protection "-f(no-)?cf-protection")
    # The linker marks a program as ready for indirect-branch tracking and shadow stacks only
    # when every object is; the C library's start files of Debian 12 are not marked, though
    # they make no indirect branch. Our own code is compiled for both, so say so.
    konchoida_flag_given("-f(no-)?cf-protection" cf_given)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,ibt,-z,shstk" KONCHOIDA_HAVE_CET_LINK)
    if(NOT cf_given AND KONCHOIDA_HAVE_CET_LINK AND NOT KONCHOIDA_SANITIZE AND NOT KONCHOIDA_FUZZ)
        add_link_options(-Wl,-z,ibt,-z,shstk)
    endif()
endif()

# Fortification needs an optimised build, and the sanitizers replace the same libc calls. The
# compiler may define the macro itself, hence the -U first.
konchoida_flag_given("_FORTIFY_SOURCE" fortify_given)
if(NOT fortify_given AND NOT KONCHOIDA_SANITIZE AND NOT KONCHOIDA_FUZZ)
    add_compile_options(
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    if(NOT konchoida_given_link_flags MATCHES "relro")
        add_link_options(-Wl,-z,relro)
    endif()
    if(NOT konchoida_given_link_flags MATCHES "z,now")
        add_link_options(-Wl,-z,now)
    endif()
endif()
