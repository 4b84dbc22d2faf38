# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Strict warnings for every target of the project; KONCHOIDA_WERROR makes them errors. Every
# target asks here for the language it is written in, C++20.
function(konchoida_warnings target)
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -pedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(KONCHOIDA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
