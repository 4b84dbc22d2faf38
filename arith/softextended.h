// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <limits>

namespace konchoida {

namespace softdetail {
struct Normal;
}

// The bit pattern of an x87 80-bit extended real: sign and biased exponent in 16 bits, the
// significand with its explicit integer bit in 64.
struct X87Bits
{
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
    bool operator==(const X87Bits &) const = default;
};

// An exact software model of the x87 80-bit extended real as the program uses it: 64-bit
// significand, 15-bit exponent with subnormals, rounding to nearest with ties to even, and
// the status flags for invalid operation, division by zero and overflow. Each operation works
// on the whole significands in 64- and 128-bit integers, forms the exact result (or enough of
// it, with a sticky bit for the rest) and rounds it once, to 64 bits or, for a result below
// the normal range, to the subnormal precision, as the x87 does; so each result is the
// x87's to the bit. The only difference lies in NaNs, which carry no payload here: every NaN
// is the x87's default one, and no NaN is ever stored. The common case, normal operands and a
// normal result, is inline (softfastpath.h); the rest is in softextended.cpp.
class SoftExtended
{
public:
    enum Kind : std::uint8_t { Zero, Regular, Infinite, Nan };

    constexpr SoftExtended() = default;
    inline SoftExtended(double value);
    SoftExtended(int value) : SoftExtended(static_cast<long long>(value)) {}
    SoftExtended(long value) : SoftExtended(static_cast<long long>(value)) {}
    inline SoftExtended(long long value);

    static SoftExtended infinity() { return fromParts(Infinite, 0, 0); }
    static SoftExtended quietNaN() { return fromParts(Nan, 0, 0); }
    static SoftExtended fromBits(X87Bits bits);
    // 10^k rounded to nearest, for 0 <= k <= 4932, computed exactly.
    static SoftExtended powerOfTen(int k);

    X87Bits bits() const;

    [[gnu::always_inline]] friend SoftExtended operator+(const SoftExtended &x,
                                                         const SoftExtended &y)
    {
        return add(x, y, y.m_negative);
    }
    [[gnu::always_inline]] friend SoftExtended operator-(const SoftExtended &x,
                                                         const SoftExtended &y)
    {
        return add(x, y, !y.m_negative);
    }
    friend inline SoftExtended operator*(const SoftExtended &x, const SoftExtended &y);
    friend inline SoftExtended operator/(const SoftExtended &x, const SoftExtended &y);
    friend SoftExtended operator-(const SoftExtended &x)
    {
        SoftExtended r = x;
        if (r.m_kind != Nan)
            r.m_negative = !r.m_negative;
        return r;
    }
    SoftExtended &operator+=(const SoftExtended &y) { return *this = *this + y; }
    SoftExtended &operator-=(const SoftExtended &y) { return *this = *this - y; }
    SoftExtended &operator*=(const SoftExtended &y) { return *this = *this * y; }
    SoftExtended &operator/=(const SoftExtended &y) { return *this = *this / y; }

    // Comparisons as the x87's quiet compare: any NaN is unordered, so all but != are false.
    friend bool operator==(const SoftExtended &x, const SoftExtended &y) { return compare(x, y) == 0; }
    friend bool operator<(const SoftExtended &x, const SoftExtended &y) { return compare(x, y) == -1; }
    friend bool operator>(const SoftExtended &x, const SoftExtended &y) { return compare(y, x) == -1; }
    friend bool operator<=(const SoftExtended &x, const SoftExtended &y)
    {
        const int c = compare(x, y);
        return c == -1 || c == 0;
    }
    friend bool operator>=(const SoftExtended &x, const SoftExtended &y) { return y <= x; }

    friend inline SoftExtended sqrt(const SoftExtended &x);
    friend bool isnan(const SoftExtended &x) { return x.m_kind == Nan; }
    friend bool isinf(const SoftExtended &x) { return x.m_kind == Infinite; }
    friend bool signbit(const SoftExtended &x) { return x.m_negative; }

    // The x87's store to a double: rounded once to nearest, subnormals included. A finite value
    // beyond the double range gives an infinity and raises the overflow flag.
    inline double toDouble() const;
    explicit operator double() const { return toDouble(); }
    // The x87's truncating store to a 64-bit integer: a NaN or a value whose truncation does not
    // fit gives the "integer indefinite" INT64_MIN and raises the invalid-operation flag.
    inline std::int64_t truncate() const;

    // The sticky status flags of the current thread, as the x87 keeps them.
    static constexpr unsigned kInvalid = 0x01;
    static constexpr unsigned kZeroDivide = 0x04;
    static constexpr unsigned kOverflow = 0x08;
    static unsigned flags();
    static void clearFlags();

private:
    static constexpr SoftExtended fromParts(Kind kind, std::int32_t exponent,
                                            std::uint64_t significand, bool negative = false)
    {
        SoftExtended r;
        r.m_kind = kind;
        r.m_exponent = exponent;
        r.m_significand = significand;
        r.m_negative = negative;
        return r;
    }
    // A regular value as the common case's operations take it, and back.
    inline softdetail::Normal normal() const;
    static inline SoftExtended fromNormal(const softdetail::Normal &value);
    static inline SoftExtended add(const SoftExtended &x, const SoftExtended &y, bool yNegative);
    // The operations for every operand, which the inline common case falls back on. They take
    // their operands by value, in registers, so that the common case keeps its own there.
    static SoftExtended widenedFull(double value);
    static SoftExtended addFull(SoftExtended x, SoftExtended y, bool yNegative);
    static SoftExtended multiplyFull(SoftExtended x, SoftExtended y);
    static SoftExtended divideFull(SoftExtended x, SoftExtended y);
    static SoftExtended sqrtFull(SoftExtended x);
    static double toDoubleFull(SoftExtended x);
    static std::int64_t truncateFull(SoftExtended x);
    // -1, 0, 1, or 2 for unordered.
    static int compare(const SoftExtended &x, const SoftExtended &y);
    friend struct SoftExtendedRounding;

    // A regular value is significand × 2^(exponent - 63), the significand's top bit set, also
    // for the values the format holds as subnormals (their exponent lies below -16382).
    std::uint64_t m_significand = 0;
    std::int32_t m_exponent = 0;
    Kind m_kind = Zero;
    bool m_negative = false;
};

} // namespace konchoida

#include "softfastpath.h"

// The format's limits, as std::numeric_limits<long double> gives them on x86.
template <> class std::numeric_limits<konchoida::SoftExtended>
{
    using T = konchoida::SoftExtended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static T infinity() { return T::infinity(); }
    static T quiet_NaN() { return T::quietNaN(); }
    static T max() { return T::fromBits({0x7FFE, ~std::uint64_t(0)}); }
    static T lowest() { return T::fromBits({0xFFFE, ~std::uint64_t(0)}); }
    static T min() { return T::fromBits({0x0001, std::uint64_t(1) << 63}); }
    static T denorm_min() { return T::fromBits({0x0000, 1}); }
    static T epsilon() { return T::fromBits({0x3FC0, std::uint64_t(1) << 63}); }
};
