// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The software back end's common case, inline: operands and result in the normal range, where
// an operation is one integer computation on the 64-bit significands and one rounding, no flag
// can arise and nothing needs a special value. Everything else (zeros, infinities, NaNs,
// results below the normal range or beyond the largest finite value, and every case that
// raises a flag) goes to the complete operations in softextended.cpp, which give the same
// result wherever both apply: the fast path is only that result computed without asking.
// Included by softextended.h alone.

#include "softextended.h"
#include "wideint.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace konchoida {

namespace softdetail {

using U128 = UInt128;

constexpr std::int32_t kMaxExponent = 16383;        // of the largest finite value
constexpr std::int32_t kMinNormalExponent = -16382; // of the least normal value
constexpr std::uint64_t kTopBit = std::uint64_t(1) << 63;

inline int leadingZeros(std::uint64_t v)
{
    return __builtin_clzll(v);
}

inline int leadingZeros(U128 v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high ? leadingZeros(high) : 64 + leadingZeros(static_cast<std::uint64_t>(v));
}

// Whether an exponent, after rounding, is that of a normal finite value.
[[gnu::always_inline]] inline bool isNormalExponent(std::int32_t exponent)
{
    return static_cast<std::uint32_t>(exponent - kMinNormalExponent) <=
           static_cast<std::uint32_t>(kMaxExponent - kMinNormalExponent);
}

// high rounded to nearest with ties to even on the part `low` below it, high's top bit set: a
// carry out of the significand moves the exponent up.
[[gnu::always_inline]] inline std::uint64_t roundedHigh(std::uint64_t high, std::uint64_t low, std::int32_t &exponent)
{
    // low + 2^63 - 1 carries for low above one half; + 1 more on an odd high carries a tie too.
    const std::uint64_t bias = (kTopBit - 1) + (high & 1);
    high += low + bias < low ? 1 : 0;
    if (high == 0) [[unlikely]] {
        high = kTopBit;
        ++exponent;
    }
    return high;
}

// floor(√m) for 2^126 <= m < 2^128, with m minus its square.
[[gnu::always_inline]] inline std::uint64_t wholeSquareRoot(U128 m, U128 &rest)
{
    // The double root of m's top 62 bits, scaled, lies within 2^13 of √m (which is below 2^64
    // and at least 2^63); one Newton step, in doubles on the residual, brings it within one,
    // and whole-number squares settle it.
    const auto top = static_cast<std::uint64_t>(m >> 64);
    double estimate = std::sqrt(static_cast<double>(static_cast<std::int64_t>(top >> 2))) * 0x1p33;
    if (estimate > 0x1.fffffffffffffp63)
        estimate = 0x1.fffffffffffffp63;
    std::uint64_t root = static_cast<std::uint64_t>(static_cast<std::int64_t>(estimate - 0x1p63)) +
                         kTopBit;
    const U128 square = wideProduct(root, root);
    const bool over = square > m;
    const U128 residual = over ? square - m : m - square; // below 2^79
    const double step =
        static_cast<double>(static_cast<std::int64_t>(static_cast<std::uint64_t>(residual >> 20))) *
        0x1p20 / (2 * estimate);
    const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
    root = over ? root - whole : root + whole;
    rest = m - wideProduct(root, root);
    while (static_cast<std::uint64_t>(rest >> 127) != 0) { // root² > m
        --root;
        rest = rest + (U128(root) << 1) + 1;
    }
    while (rest > (U128(root) << 1)) { // (root + 1)² <= m
        rest = rest - ((U128(root) << 1) + 1);
        ++root;
    }
    return root;
}


// A normal value of the common case: significand × 2^(exponent - 63), the top bit set. Each
// operation below gives the exact result rounded once, and clears `fits` where it cannot: an
// operand outside the case or a result outside the normal range. Whatever `fits` says, every
// result has its top bit set, so that a chain of operations can run on and be asked once at
// its end.
struct Normal
{
    std::uint64_t significand;
    std::int32_t exponent;
    bool negative;
};

[[gnu::always_inline]] inline Normal widenedNormal(double value, bool &fits)
{
    // The compilers' own bit cast: the web build's library lacks std::bit_cast.
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    fits &= static_cast<std::uint32_t>(biased - 1) < 0x7FEu; // neither zero, subnormal nor ∞
    return {(bits << 11) | kTopBit, biased - 1023, (bits >> 63) != 0};
}

[[gnu::always_inline]] inline Normal widenedNormal(std::int64_t value, bool &fits)
{
    fits &= value != 0;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    magnitude = magnitude ? magnitude : 1;
    const int zeros = leadingZeros(magnitude);
    return {magnitude << zeros, 63 - zeros, value < 0};
}

// x + y, y's sign as given (turned round for a difference).
[[gnu::always_inline]] inline Normal normalSum(Normal x, Normal y, bool &fits)
{
    // a is the operand of the larger exponent; b's significand, shifted to a's scale, is
    // bHigh and, below a's last place, bLow: exact for a distance below 64.
    const bool xFirst = x.exponent >= y.exponent;
    const Normal a = xFirst ? x : y;
    const Normal b = xFirst ? y : x;
    const auto distance = static_cast<std::uint32_t>(a.exponent - b.exponent);
    const std::uint64_t bHigh = b.significand >> (distance & 63);
    const std::uint64_t bLow = (b.significand << 1) << (63 - (distance & 63));
    std::int32_t exponent = a.exponent;
    std::uint64_t high;
    std::uint64_t low;
    if (a.negative == b.negative) {
        fits &= distance < 64;
        high = a.significand + bHigh;
        low = bLow;
        if (high < a.significand) {
            // The carry is the new top bit: one place down. b was shifted by at least one
            // place, so low's last bit is clear and nothing falls off.
            low = (high << 63) | (low >> 1);
            high = (high >> 1) | kTopBit;
            ++exponent;
        }
        high = roundedHigh(high, low, exponent);
        fits &= exponent <= kMaxExponent;
    } else {
        // b is below a quarter of a: the difference loses at most its top bit.
        fits &= distance - 2 < 62;
        low = 0 - bLow;
        high = a.significand - bHigh - (bLow != 0 ? 1 : 0);
        if (!(high >> 63)) {
            high = (high << 1) | (low >> 63);
            low <<= 1;
            --exponent;
        }
        high = roundedHigh(high | kTopBit, low, exponent);
        fits &= exponent >= kMinNormalExponent;
    }
    return {high, exponent, a.negative};
}

[[gnu::always_inline]] inline Normal normalProduct(Normal x, Normal y, bool &fits)
{
    const U128 product = wideProduct(x.significand, y.significand); // 2^126 <= product < 2^128
    auto high = static_cast<std::uint64_t>(product >> 64);
    auto low = static_cast<std::uint64_t>(product);
    std::int32_t exponent = x.exponent + y.exponent;
    if (high >> 63) {
        ++exponent;
    } else {
        high = (high << 1) | (low >> 63);
        low <<= 1;
    }
    high = roundedHigh(high, low, exponent);
    fits &= isNormalExponent(exponent);
    return {high, exponent, x.negative != y.negative};
}

[[gnu::always_inline]] inline Normal normalQuotient(Normal x, Normal y, bool &fits)
{
    // A 64-bit quotient with its top bit set: x's significand over y's, scaled by 2^63 or
    // 2^64; the remainder against half the divisor rounds it.
    const bool scaleDown = x.significand >= y.significand;
    const std::uint64_t high = scaleDown ? x.significand >> 1 : x.significand;
    const std::uint64_t low = scaleDown ? x.significand << 63 : 0;
    std::uint64_t remainder;
    std::uint64_t quotient = divideWide(high, low, y.significand, remainder);
    std::int32_t exponent = x.exponent - y.exponent - (scaleDown ? 0 : 1);
    const std::uint64_t rest = y.significand - remainder;
    if (remainder > rest || (remainder == rest && (quotient & 1))) {
        if (++quotient == 0) {
            quotient = kTopBit;
            ++exponent;
        }
    }
    fits &= isNormalExponent(exponent);
    return {quotient, exponent, x.negative != y.negative};
}

[[gnu::always_inline]] inline Normal normalRoot(Normal x, bool &fits)
{
    // An even power of two outside the root: significand × 2^64 or × 2^63 under it. Half an
    // exponent is always in the normal range, and the root of a significand below 2^64 never
    // rounds up to 2^64.
    fits &= !x.negative;
    const bool odd = x.exponent & 1;
    const U128 m = U128(x.significand) << (odd ? 64 : 63);
    U128 rest;
    std::uint64_t root = wholeSquareRoot(m, rest);
    // The exact root lies above root + 1/2 when the rest exceeds root; never on it.
    if (rest > U128(root))
        ++root;
    return {root, x.exponent >> 1, false};
}

// The store to a double.
[[gnu::always_inline]] inline double storedNormal(Normal x, bool &fits)
{
    // A normal double: the significand's top 53 bits over the exponent, the integer bit adding
    // the last one of the bias; a carry of the rounding runs on into the exponent.
    fits &= static_cast<std::uint32_t>(x.exponent + 1022) < 2046u;
    const std::uint64_t kept = x.significand >> 11;
    const std::uint64_t up = ((x.significand & 0x7FF) + 0x3FF + (kept & 1)) >> 11;
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(x.exponent + 1022) << 52) + kept + up;
    fits &= (bits >> 52) < 0x7FF;
    return __builtin_bit_cast(double, bits | (std::uint64_t(x.negative) << 63));
}

// The truncation toward zero to a 64-bit integer.
[[gnu::always_inline]] inline std::int64_t truncatedNormal(Normal x, bool &fits)
{
    // The whole part is the significand's top exponent + 1 bits.
    fits &= x.exponent < 63;
    const std::uint64_t whole = x.exponent < 0 ? 0 : x.significand >> ((63 - x.exponent) & 63);
    return static_cast<std::int64_t>(x.negative ? 0 - whole : whole);
}

} // namespace softdetail

[[gnu::always_inline]] inline softdetail::Normal SoftExtended::normal() const
{
    return {m_significand, m_exponent, m_negative};
}

[[gnu::always_inline]] inline SoftExtended SoftExtended::fromNormal(const softdetail::Normal &value)
{
    return fromParts(Regular, value.exponent, value.significand, value.negative);
}

[[gnu::always_inline]] inline SoftExtended::SoftExtended(double value)
{
    bool fits = true;
    const softdetail::Normal normal = softdetail::widenedNormal(value, fits);
    *this = fits ? fromNormal(normal) : widenedFull(value);
}

[[gnu::always_inline]] inline SoftExtended::SoftExtended(long long value)
{
    bool fits = true;
    const softdetail::Normal normal = softdetail::widenedNormal(std::int64_t(value), fits);
    if (fits)
        *this = fromNormal(normal);
}

[[gnu::always_inline]] inline SoftExtended SoftExtended::add(const SoftExtended &x,
                                                             const SoftExtended &y, bool yNegative)
{
    if (x.m_kind == Regular && y.m_kind == Regular) [[likely]] {
        bool fits = true;
        softdetail::Normal yNormal = y.normal();
        yNormal.negative = yNegative;
        const softdetail::Normal r = softdetail::normalSum(x.normal(), yNormal, fits);
        if (fits) [[likely]]
            return fromNormal(r);
    }
    return addFull(x, y, yNegative);
}

[[gnu::always_inline]] inline SoftExtended operator*(const SoftExtended &x, const SoftExtended &y)
{
    using S = SoftExtended;
    if (x.m_kind == S::Regular && y.m_kind == S::Regular) [[likely]] {
        bool fits = true;
        const softdetail::Normal r = softdetail::normalProduct(x.normal(), y.normal(), fits);
        if (fits) [[likely]]
            return S::fromNormal(r);
    }
    return S::multiplyFull(x, y);
}

[[gnu::always_inline]] inline SoftExtended operator/(const SoftExtended &x, const SoftExtended &y)
{
    using S = SoftExtended;
    if (x.m_kind == S::Regular && y.m_kind == S::Regular) [[likely]] {
        bool fits = true;
        const softdetail::Normal r = softdetail::normalQuotient(x.normal(), y.normal(), fits);
        if (fits) [[likely]]
            return S::fromNormal(r);
    }
    return S::divideFull(x, y);
}

[[gnu::always_inline]] inline SoftExtended sqrt(const SoftExtended &x)
{
    using S = SoftExtended;
    if (x.m_kind == S::Regular) [[likely]] {
        bool fits = true;
        const softdetail::Normal r = softdetail::normalRoot(x.normal(), fits);
        if (fits) [[likely]]
            return S::fromNormal(r);
    }
    return S::sqrtFull(x);
}

[[gnu::always_inline]] inline double SoftExtended::toDouble() const
{
    if (m_kind == Regular) [[likely]] {
        bool fits = true;
        const double stored = softdetail::storedNormal(normal(), fits);
        if (fits) [[likely]]
            return stored;
    }
    return toDoubleFull(*this);
}

[[gnu::always_inline]] inline std::int64_t SoftExtended::truncate() const
{
    if (m_kind == Regular) [[likely]] {
        bool fits = true;
        const std::int64_t whole = softdetail::truncatedNormal(normal(), fits);
        if (fits) [[likely]]
            return whole;
    }
    return truncateFull(*this);
}

} // namespace konchoida
