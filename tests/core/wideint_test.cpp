// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wideint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace konchoida {
namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Products whose partial products carry across the 32-bit halves, on every processor.
TEST(WideInt, PortableProductsCarry)
{
    const struct
    {
        const char *name;
        std::uint64_t a, b, high, low;
    } rows[] = {
        {"allOnesSquared", kAll, kAll, 0xfffffffffffffffe, 1},
        {"halvesCarry", kAll, 0x100000001, 0x100000000, 0xfffffffeffffffff},
        {"topBits", std::uint64_t{1} << 63, std::uint64_t{1} << 63, 0x4000000000000000, 0},
        {"middleCarries", 0xffffffff, 0xffffffff00000000, 0xfffffffe, 0x100000000},
        {"zero", 0, kAll, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const PortableUInt128 p = PortableUInt128::product(row.a, row.b);
        EXPECT_EQ(p.high(), row.high);
        EXPECT_EQ(p.low(), row.low);
        EXPECT_EQ(PortableUInt128(row.a) * row.b, p);
    }
}

// Quotients at the top of the range, divisors with and without their top bit, and estimated
// quotient digits that need correcting, on every processor.
TEST(WideInt, PortableDivisionIsExact)
{
    const struct
    {
        const char *name;
        std::uint64_t high, low, divisor, quotient, remainder;
    } rows[] = {
        {"largestQuotient", kAll - 1, kAll, kAll, kAll, 0xfffffffffffffffe},
        {"unnormalisedDivisor", 0xfff, 0x0123456789abcdef, 0x1000, 0xfff0123456789abc, 0xdef},
        {"divisorJustAboveHalf", 0x7fffffffffffffff, 0, 0x8000000000000001, 0xfffffffffffffffc, 4},
        {"smallDivisor", 2, 5, 3, 0xaaaaaaaaaaaaaaac, 1},
        {"powerOfTwoDivisor", 0x7fffffffffffffff, kAll, std::uint64_t{1} << 63, kAll,
         0x7fffffffffffffff},
        {"exact", 0, 42, 7, 6, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::uint64_t remainder = 0;
        EXPECT_EQ(divideWidePortable(row.high, row.low, row.divisor, remainder), row.quotient);
        EXPECT_EQ(remainder, row.remainder);
        EXPECT_EQ(divideWide(row.high, row.low, row.divisor, remainder), row.quotient);
        EXPECT_EQ(remainder, row.remainder);
    }
}

#ifdef __SIZEOF_INT128__
// The portable integer (what 32-bit x86 computes with) against the compiler's, operation by
// operation, on edge operands and random ones of every width.
TEST(WideInt, PortableMatchesTheCompilersInteger)
{
    __extension__ typedef unsigned __int128 Native;
    const auto native = [](PortableUInt128 v) { return (Native(v.high()) << 64) | v.low(); };
    const auto portable = [](Native v) {
        return PortableUInt128(static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v));
    };
    std::mt19937_64 random(20261216);
    const std::vector<std::uint64_t> edges = {
        0, 1, 2, 0xffffffff, 0x100000000, 0x100000001, std::uint64_t{1} << 63,
        (std::uint64_t{1} << 63) - 1, (std::uint64_t{1} << 63) + 1, kAll - 1, kAll};
    // A random half: an edge value or random bits of a random width.
    const auto half = [&]() -> std::uint64_t {
        if (random() % 4 == 0)
            return edges[random() % edges.size()];
        const unsigned width = static_cast<unsigned>(random() % 65);
        return width == 0 ? 0 : random() >> (64 - width);
    };
    for (int k = 0; k < 200000; ++k) {
        const PortableUInt128 x(half(), half()), y(half(), half());
        const Native nx = native(x), ny = native(y);
        ASSERT_EQ(x + y, portable(nx + ny));
        ASSERT_EQ(x - y, portable(nx - ny));
        ASSERT_EQ(x * y, portable(nx * ny));
        ASSERT_EQ(x & y, portable(nx & ny));
        ASSERT_EQ(x | y, portable(nx | ny));
        ASSERT_EQ(x < y, nx < ny);
        ASSERT_EQ(x <= y, nx <= ny);
        ASSERT_EQ(x == y, nx == ny);
        ASSERT_EQ(static_cast<bool>(x), nx != 0);
        const std::int64_t n = static_cast<std::int64_t>(random() % 128);
        ASSERT_EQ(x << n, portable(nx << n)) << n;
        ASSERT_EQ(x >> n, portable(nx >> n)) << n;
        ASSERT_EQ(PortableUInt128::product(x.low(), y.low()),
                  portable(Native(x.low()) * y.low()));
        // A divisor above the dividend's high half, so that the quotient fits in 64 bits.
        const std::uint64_t divisor = y.low() > x.high() ? y.low() : x.high() + 1;
        if (divisor == 0)
            continue; // x.high() was all ones
        std::uint64_t remainder = 0;
        const std::uint64_t quotient = divideWidePortable(x.high(), x.low(), divisor, remainder);
        ASSERT_EQ(quotient, static_cast<std::uint64_t>(nx / divisor))
            << std::hex << x.high() << ':' << x.low() << " / " << divisor;
        ASSERT_EQ(remainder, static_cast<std::uint64_t>(nx % divisor));
    }
}
#endif

} // namespace
} // namespace konchoida
