// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbertext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace konchoida {

std::string shortestNumber(double value)
{
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // "d.ddde±x" with as few digits as read back exactly; 17 always do.
    char scientific[40];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, magnitude);
        if (std::strtod(scientific, nullptr) == magnitude)
            break;
    }
    // Only the digits are taken: the window's locale may write its own decimal point.
    const char *e = std::strchr(scientific, 'e');
    std::string digits;
    for (const char *c = scientific; c != e; ++c) {
        if (*c >= '0' && *c <= '9')
            digits += *c;
    }
    const int exponent = std::atoi(e + 1);
    const int point = exponent + 1; // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    std::string decimal;
    if (point <= 0)
        decimal = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= count)
        decimal = digits + std::string(static_cast<std::size_t>(point - count), '0');
    else
        decimal = digits.substr(0, static_cast<std::size_t>(point)) + '.' +
                  digits.substr(static_cast<std::size_t>(point));
    std::string exponentForm = digits.substr(0, 1);
    if (count > 1)
        exponentForm += '.' + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    exponentForm += exponentText;
    const std::string &shorter = decimal.size() <= exponentForm.size() ? decimal : exponentForm;
    return negative ? '-' + shorter : shorter;
}

} // namespace konchoida
