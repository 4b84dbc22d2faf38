# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The usual hardening of a distribution build: fortified libc calls, stack protector, PIE and
# a read-only relocation table bound at start. GCC and Clang both take these flags.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(OUTPUT_VARIABLE konchoida_pie_message LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
    message(WARNING "Executables are built without PIE: ${konchoida_pie_message}")
endif()

check_cxx_compiler_flag(-fstack-protector-strong KONCHOIDA_HAVE_STACK_PROTECTOR_STRONG)
if(KONCHOIDA_HAVE_STACK_PROTECTOR_STRONG)
    add_compile_options(-fstack-protector-strong)
endif()

# Fortification needs an optimised build, and the sanitizers replace the same libc calls.
if(NOT KONCHOIDA_SANITIZE AND NOT KONCHOIDA_FUZZ)
    add_compile_options(
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_link_options(-Wl,-z,relro,-z,now)
endif()
