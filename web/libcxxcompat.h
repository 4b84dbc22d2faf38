// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the core and the writers use of C++17's <charconv> that emscripten's libc++ lacks,
// given to the web build only (forced in with -include): std::to_chars of a double, shortest
// and with a precision, the same characters as the desktop's. Written over snprintf, which
// in WebAssembly has only the C locale.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_to_chars)
namespace std {

inline to_chars_result konchoidaPut(char *first, char *last, const std::string &text)
{
    if (text.size() > static_cast<size_t>(last - first))
        return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

inline to_chars_result to_chars(char *first, char *last, double value, chars_format format,
                                 int precision)
{
    char text[400];
    std::snprintf(text, sizeof text, format == chars_format::fixed ? "%.*f" : "%.*e", precision, value);
    return konchoidaPut(first, last, text);
}

// The fewest significant digits that read back as the value, in the shorter of the fixed and
// the scientific form (fixed when both are as long), as to_chars writes them.
inline to_chars_result to_chars(char *first, char *last, double value)
{
    char scientific[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (std::strtod(scientific, nullptr) == value)
            break;
    }
    const std::string sci = scientific;
    const size_t e = sci.find('e');
    if (e == std::string::npos) // inf, nan
        return konchoidaPut(first, last, sci);
    const bool negative = sci[0] == '-';
    std::string mantissa;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.')
            mantissa += sci[i];
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string fixed;
    if (exponent >= 0) {
        fixed = mantissa.substr(0, std::min<size_t>(mantissa.size(), exponent + 1));
        if (mantissa.size() <= static_cast<size_t>(exponent) + 1)
            fixed.append(exponent + 1 - mantissa.size(), '0');
        else
            fixed += "." + mantissa.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + mantissa;
    }
    if (negative)
        fixed = "-" + fixed;
    return konchoidaPut(first, last, fixed.size() <= sci.size() ? fixed : sci);
}

} // namespace std
#endif
