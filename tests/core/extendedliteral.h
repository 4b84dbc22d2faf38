// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extended.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace konchoida {

// A long double literal of the tests as an extended value, rounded once to nearest. The
// product never holds a long double outside the x87 back end; the tests write their values so.
// On x86 the literal already is one; where long double is wider, its value is rounded here,
// which covers the normal range the tests' literals lie in.
template <class E = Extended> E extendedOf(long double value)
{
#if KONCHOIDA_HAVE_X87
    if constexpr (std::is_same_v<E, X87Extended>) {
        return value;
    } else {
        X87Bits bits;
        std::memcpy(&bits.significand, &value, 8);
        std::memcpy(&bits.signExponent, reinterpret_cast<const char *>(&value) + 8, 2);
        return E::fromBits(bits);
    }
#else
    if (value == 0 || std::isinf(value) || std::isnan(value))
        return E(static_cast<double>(value));
    int exponent = 0;
    const long double scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), 64);
    const long double whole = std::floor(scaled); // exact: below 2^64
    const long double rest = scaled - whole;
    auto significand = static_cast<std::uint64_t>(whole);
    if (rest > 0.5L || (rest == 0.5L && (significand & 1))) {
        if (++significand == 0) {
            significand = std::uint64_t(1) << 63;
            ++exponent;
        }
    }
    const int biased = exponent - 1 + 16383;
    return E::fromBits(
        {static_cast<std::uint16_t>((std::signbit(value) ? 0x8000 : 0) | biased), significand});
#endif
}

} // namespace konchoida
