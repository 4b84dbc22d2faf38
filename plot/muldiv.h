// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace konchoida {

// floor((a * b + c) / d) for d > 0, exact whenever the quotient fits in 64 bits: the product of
// two 64-bit factors needs up to 127 bits. 32-bit x86 compilers have no 128-bit integer, so the
// long division below stands in for it there; elsewhere the compiler's integer does the work.
// Both are kept, so that the tests hold one against the other.
inline std::int64_t floorMulAddDivPortable(std::int64_t a, std::int64_t b, std::int64_t c,
                                           std::int64_t d)
{
    // |a| * |b| from 32-bit halves, as a 128-bit magnitude hi:lo.
    const auto magnitude = [](std::int64_t v) {
        return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v)
                     : static_cast<std::uint64_t>(v);
    };
    const std::uint64_t ua = magnitude(a), ub = magnitude(b);
    const std::uint64_t a0 = ua & 0xFFFFFFFFu, a1 = ua >> 32, b0 = ub & 0xFFFFFFFFu, b1 = ub >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    std::uint64_t lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
    std::uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    // The signed sum a * b + c in two's complement over 128 bits.
    if ((a < 0) != (b < 0)) {
        lo = ~lo + 1;
        hi = ~hi + (lo == 0 ? 1 : 0);
    }
    const std::uint64_t addend = static_cast<std::uint64_t>(c);
    const std::uint64_t sum = lo + addend;
    hi += (sum < lo ? 1 : 0) + (c < 0 ? ~std::uint64_t{0} : 0);
    lo = sum;
    const bool negative = (hi >> 63) != 0;
    if (negative) {
        lo = ~lo + 1;
        hi = ~hi + (lo == 0 ? 1 : 0);
    }
    // The magnitude divided by d bit by bit; the remainder stays below d < 2^63.
    const auto divisor = static_cast<std::uint64_t>(d);
    std::uint64_t quotient = 0, remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
        remainder = (remainder << 1) | ((bit >= 64 ? hi >> (bit - 64) : lo >> bit) & 1);
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    // Rounded towards zero so far; a negative quotient with a remainder goes one further down.
    if (!negative)
        return static_cast<std::int64_t>(quotient);
    return -static_cast<std::int64_t>(quotient) - (remainder != 0 ? 1 : 0);
}

inline std::int64_t floorMulAddDiv(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
{
#ifdef __SIZEOF_INT128__
    __extension__ typedef __int128 Wide;
    const Wide num = Wide{a} * b + c;
    Wide q = num / d;
    if (num % d != 0 && num < 0)
        --q;
    return static_cast<std::int64_t>(q);
#else
    return floorMulAddDivPortable(a, b, c, d);
#endif
}

} // namespace konchoida
