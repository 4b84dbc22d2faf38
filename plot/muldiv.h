// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wideint.h"

#include <cstdint>

namespace konchoida {

// floor((a * b + c) / d) for d > 0, exact whenever the quotient fits in 64 bits: the product of
// two 64-bit factors needs up to 127 bits. 32-bit x86 compilers have no 128-bit integer, so the
// portable one stands in for it there; elsewhere the compiler's integer does the work. Both
// are kept, so that the tests hold one against the other.
inline std::int64_t floorMulAddDivPortable(std::int64_t a, std::int64_t b, std::int64_t c,
                                           std::int64_t d)
{
    // The signed sum in two's complement over 128 bits: sign-extended operands wrap exactly.
    const auto widen = [](std::int64_t v) {
        return PortableUInt128(v < 0 ? ~std::uint64_t{0} : 0, static_cast<std::uint64_t>(v));
    };
    const PortableUInt128 sum = widen(a) * widen(b) + widen(c);
    const bool negative = (sum.high() >> 63) != 0;
    const PortableUInt128 magnitude = negative ? PortableUInt128() - sum : sum;
    // The quotient's low 64 bits, the remainder below d.
    const auto divisor = static_cast<std::uint64_t>(d);
    std::uint64_t remainder = 0;
    const std::uint64_t quotient =
        divideWidePortable(magnitude.high() % divisor, magnitude.low(), divisor, remainder);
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
