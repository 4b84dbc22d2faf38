// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extended.h"

#include <cstdint>
#include <string_view>

namespace konchoida {

// The outcome of converting an entry text: the value is meaningful whether or not it was
// accepted, because the caller stores it before it checks it.
template <class T> struct ParseResult
{
    T value{};
    bool ok = false;
};

// Converts a decimal real text: spaces, a sign, digits with an optional point, an optional
// exponent. Raises EOverflow when the digits or the scaled value leave the extended range.
ParseResult<Extended> ParseReal(std::string_view text);
// ParseReal in a given back end of the extended arithmetic.
template <class E> ParseResult<E> parseRealAs(std::string_view text);

// Converts a 32-bit integer text, decimal or hexadecimal ("$", "x", "X", "0x", "0X").
ParseResult<std::int32_t> ParseInteger(std::string_view text);

} // namespace konchoida
