// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace konchoida {

// A finite number as the user would type it: the fewest significant digits that read back as
// the same double, in the shorter of the decimal and the exponent forms (the decimal one when
// they are equally long), the exponent with a sign and at least two digits, a point whatever
// the locale: "1000", "0.001",
// "1e+21", "-0". A whole number written past its shortest digits goes on in zeros, not in its
// exact binary digits. The same text as JavaScript's and Qt's shortest forms give; the web
// build's library lacks a floating-point std::to_chars.
std::string shortestNumber(double value);

} // namespace konchoida
