// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <limits>

namespace konchoida {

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
// the status flags for invalid operation, division by zero and overflow. Every operation is
// done by MPFR at precision 64 and then brought into the x87's exponent range and subnormal
// precision, so each result is the x87's to the bit. The only difference lies in NaNs, which
// carry no payload here: every NaN is the x87's default one, and no NaN is ever stored.
class SoftExtended
{
public:
    // The value's class, in MPFR's terms; a negative kind is a negative value.
    enum Kind : std::int8_t { Nan = 0, Infinite = 1, Zero = 2, Regular = 3 };

    constexpr SoftExtended() = default;
    SoftExtended(double value);
    SoftExtended(int value) : SoftExtended(static_cast<long long>(value)) {}
    SoftExtended(long value) : SoftExtended(static_cast<long long>(value)) {}
    SoftExtended(long long value);
    // A long double literal, rounded once to the extended format. Exact on x86; where long
    // double is wider, only values that sit exactly halfway after its own rounding could
    // differ, which no literal of the program's tests does.
    SoftExtended(long double value);

    static SoftExtended infinity() { return fromParts(Infinite, 0, 0); }
    static SoftExtended quietNaN() { return fromParts(Nan, 0, 0); }
    static SoftExtended fromBits(X87Bits bits);
    // 10^k rounded to nearest, for 0 <= k <= 4932.
    static SoftExtended powerOfTen(int k);

    X87Bits bits() const;

    friend SoftExtended operator+(const SoftExtended &x, const SoftExtended &y);
    friend SoftExtended operator-(const SoftExtended &x, const SoftExtended &y);
    friend SoftExtended operator*(const SoftExtended &x, const SoftExtended &y);
    friend SoftExtended operator/(const SoftExtended &x, const SoftExtended &y);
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

    friend SoftExtended sqrt(const SoftExtended &x);
    friend bool isnan(const SoftExtended &x) { return x.m_kind == Nan; }
    friend bool isinf(const SoftExtended &x) { return x.m_kind == Infinite; }
    friend bool signbit(const SoftExtended &x) { return x.m_negative; }

    // The x87's store to a double: rounded once to nearest, subnormals included. A finite value
    // beyond the double range gives an infinity and raises the overflow flag.
    double toDouble() const;
    explicit operator double() const { return toDouble(); }
    // The x87's truncating store to a 64-bit integer: a NaN or a value whose truncation does not
    // fit gives the "integer indefinite" INT64_MIN and raises the invalid-operation flag.
    std::int64_t truncate() const;

    // The sticky status flags of the current thread, as the x87 keeps them.
    static constexpr unsigned kInvalid = 0x01;
    static constexpr unsigned kZeroDivide = 0x04;
    static constexpr unsigned kOverflow = 0x08;
    static unsigned flags();
    static void clearFlags();

private:
    static SoftExtended fromParts(Kind kind, std::int32_t exponent, std::uint64_t significand,
                                  bool negative = false)
    {
        SoftExtended r;
        r.m_kind = kind;
        r.m_exponent = exponent;
        r.m_significand = significand;
        r.m_negative = negative;
        return r;
    }
    // -1, 0, 1, or 2 for unordered.
    static int compare(const SoftExtended &x, const SoftExtended &y);
    friend class SoftExtendedMpfr;

    // MPFR's view of a regular value: 0.significand × 2^exponent, the top bit set.
    std::uint64_t m_significand = 0;
    std::int32_t m_exponent = 0;
    Kind m_kind = Zero;
    bool m_negative = false;
};

} // namespace konchoida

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
