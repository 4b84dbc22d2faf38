// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "muldiv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace konchoida {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Products beyond 64 bits, signs on every side, quotients rounded towards minus infinity.
TEST(MulDiv, FloorsTheExactQuotient)
{
    const struct
    {
        const char *name;
        std::int64_t a, b, c, d, quotient;
    } rows[] = {
        {"small", 7, 3, 1, 2, 11},
        {"negativeRoundsDown", -7, 3, 0, 2, -11},
        {"negativeExact", -6, 3, 0, 2, -9},
        {"negativeAddendOnly", 0, 0, -1, 3, -1},
        {"productBeyond64Bits", 8589934592, 8589934592, 0, 17179869184, 4294967296},
        {"negativeProductBeyond64Bits", -8589934592, 8589934593, 1, 17179869184, -4294967297},
        {"addendCarriesIntoTheHighHalf", 1099511627776, 1099511627776, 5, 2199023255555,
         549755813887},
        {"largestFactors", kMax, kMax, 0, kMax, kMax},
        {"mostNegativeFactor", kMin, 1, 0, 2, kMin / 2},
        {"halfOfTheLargest", kMax, 1, 0, 2, kMax / 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(floorMulAddDivPortable(row.a, row.b, row.c, row.d), row.quotient);
        EXPECT_EQ(floorMulAddDiv(row.a, row.b, row.c, row.d), row.quotient);
    }
}

#ifdef __SIZEOF_INT128__
// The long division that 32-bit x86 uses, against the compiler's 128-bit integer.
TEST(MulDiv, LongDivisionMatchesTheWideInteger)
{
    std::mt19937_64 random(20261216);
    for (int k = 0; k < 200000; ++k) {
        // Factors of random widths; the divisor's top bit set high enough that the quotient
        // fits in 63 bits.
        const int widthA = static_cast<int>(random() % 62),
                  widthB = static_cast<int>(random() % 62);
        // A random number below 2^width.
        const auto bits = [&](int width) {
            return width == 0 ? std::int64_t{0}
                              : static_cast<std::int64_t>(random() >> (64 - width));
        };
        const auto draw = [&](int width) {
            const std::int64_t magnitude = bits(width);
            return (random() & 1) ? -magnitude : magnitude;
        };
        const std::int64_t a = draw(widthA), b = draw(widthB), c = draw(62);
        const int widthD =
            std::min(std::max(widthA + widthB - 60, 0) + static_cast<int>(random() % 3), 62);
        const std::int64_t top = widthD > 0 ? std::int64_t{1} << (widthD - 1) : 1;
        const std::int64_t d = bits(widthD) | top;
        ASSERT_EQ(floorMulAddDivPortable(a, b, c, d), floorMulAddDiv(a, b, c, d))
            << a << " * " << b << " + " << c << " over " << d;
    }
}
#endif

} // namespace
} // namespace konchoida
