// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "softextended.h"

#include "softrounding.h"
#include "wideint.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace konchoida {

namespace {

using U128 = UInt128;
using namespace softdetail;

// The part below the whole quotient or root that the rounding needs: zero for an exact
// result, otherwise above or below one half of the last place, never exactly one half unless
// `half` says so.
std::uint64_t fractionBits(bool exact, bool aboveHalf, bool half = false)
{
    if (exact)
        return 0;
    if (half)
        return kTopBit;
    return aboveHalf ? kTopBit | (kTopBit >> 1) : kTopBit >> 1;
}

using Rounding = SoftExtendedRounding;

// The whole floor(√m) of 2^126 <= m < 2^128, and whether it is exact.
std::uint64_t integerSquareRoot(U128 m, U128 &remainder)
{
    // A double's root of the top half is within 2^12 of the answer; one Newton step in doubles
    // brings it within one, and whole-number squares settle it.
    const double top = static_cast<double>(static_cast<std::uint64_t>(m >> 64));
    const double estimate = std::sqrt(top) * 0x1p32;
    std::uint64_t root =
        estimate >= 0x1p64 ? ~std::uint64_t(0) : static_cast<std::uint64_t>(estimate);
    const U128 square = U128(root) * root;
    const auto asDouble = [](U128 v) {
        return static_cast<double>(static_cast<std::uint64_t>(v >> 64)) * 0x1p64 +
               static_cast<double>(static_cast<std::uint64_t>(v));
    };
    if (square <= m) {
        const double step = asDouble(m - square) / (2.0 * static_cast<double>(root));
        const auto up = static_cast<std::uint64_t>(step);
        root = up > ~root ? ~std::uint64_t(0) : root + up;
    } else {
        const double step = asDouble(square - m) / (2.0 * static_cast<double>(root));
        root -= static_cast<std::uint64_t>(step);
    }
    while (U128(root) * root > m)
        --root;
    while (root != ~std::uint64_t(0) && U128(root + 1) * (root + 1) <= m)
        ++root;
    remainder = m - U128(root) * root;
    return root;
}

} // namespace

SoftExtended SoftExtended::widenedFull(double value)
{
    SoftExtended r;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    r.m_negative = bits >> 63;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0x7FF) {
        r.m_kind = fraction == 0 ? Infinite : Nan;
        if (r.m_kind == Nan)
            r.m_negative = false;
    } else if (biased != 0) {
        r.m_kind = Regular;
        r.m_exponent = biased - 1023;
        r.m_significand = (fraction | (std::uint64_t(1) << 52)) << 11;
    } else if (fraction != 0) { // a subnormal double is a normal extended value
        const int zeros = leadingZeros(fraction);
        r.m_kind = Regular;
        r.m_exponent = -1011 - zeros;
        r.m_significand = fraction << zeros;
    }
    return r;
}

SoftExtended SoftExtended::powerOfTen(int k)
{
    // 10^k = 5^k × 2^k, and 5^k as a whole number in 32-bit limbs, least significant first.
    std::vector<std::uint32_t> limbs{1};
    for (int left = k; left > 0;) {
        const int step = left < 13 ? left : 13; // 5^13 < 2^32
        std::uint64_t factor = 1;
        for (int i = 0; i < step; ++i)
            factor *= 5;
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs) {
            const std::uint64_t product = limb * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry)
            limbs.push_back(static_cast<std::uint32_t>(carry));
        left -= step;
    }
    // The top 128 bits, left-aligned, and whether anything below them is non-zero.
    const int bits =
        static_cast<int>(limbs.size()) * 32 - leadingZeros(std::uint64_t(limbs.back())) + 32;
    U128 top = 0;
    bool sticky = false;
    for (int i = static_cast<int>(limbs.size()) - 1; i >= 0; --i) {
        const int position = i * 32 - (bits - 128); // where the limb's lowest bit lands in top
        const U128 limb = limbs[static_cast<std::size_t>(i)];
        if (position >= 0)
            top |= limb << position;
        else if (position > -32) {
            top |= limb >> -position;
            sticky = sticky ||
                     (limbs[static_cast<std::size_t>(i)] & ((std::uint32_t(1) << -position) - 1));
        } else {
            sticky = sticky || limbs[static_cast<std::size_t>(i)] != 0;
        }
    }
    return Rounding::round(false, bits - 1 + k, top, sticky);
}

SoftExtended SoftExtended::addFull(SoftExtended x, SoftExtended y, bool yNegative)
{
    if (x.m_kind != Regular || y.m_kind != Regular) [[unlikely]] {
        if (x.m_kind == Nan || y.m_kind == Nan)
            return quietNaN();
        if (x.m_kind == Infinite) {
            if (y.m_kind == Infinite && x.m_negative != yNegative)
                return Rounding::invalid(); // ∞ - ∞
            return x;
        }
        if (y.m_kind == Infinite)
            return fromParts(Infinite, 0, 0, yNegative);
        if (y.m_kind == Zero) {
            if (x.m_kind == Zero) // rounding to nearest: -0 only for -0 + -0
                return fromParts(Zero, 0, 0, x.m_negative && yNegative);
            return x;
        }
        return fromParts(y.m_kind, y.m_exponent, y.m_significand, yNegative);
    }
    // a is the operand of the larger magnitude.
    const bool xLarger = x.m_exponent > y.m_exponent ||
                         (x.m_exponent == y.m_exponent && x.m_significand >= y.m_significand);
    const SoftExtended &a = xLarger ? x : y;
    const SoftExtended &b = xLarger ? y : x;
    const bool aNegative = xLarger ? x.m_negative : yNegative;
    const bool bNegative = xLarger ? yNegative : x.m_negative;
    const std::uint32_t distance = static_cast<std::uint32_t>(a.m_exponent - b.m_exponent);

    // Both significands at bits 126..63 of 128, b's shifted to a's scale; what falls off is
    // only ever non-zero below bit 0.
    const U128 big = U128(a.m_significand) << 63;
    U128 small = 0;
    bool sticky = true;
    if (distance < 127) {
        small = (U128(b.m_significand) << 63) >> distance;
        sticky = distance > 63 && (b.m_significand << (127 - distance)) != 0;
    }
    if (aNegative == bNegative) {
        const U128 sum = big + small;
        if (sum >> 127)
            return Rounding::round(aNegative, a.m_exponent + 1, sum, sticky);
        return Rounding::round(aNegative, a.m_exponent, sum << 1, sticky);
    }
    // What fell off b makes the exact difference a little smaller: one less, and sticky.
    const U128 difference = big - small - (sticky ? 1 : 0);
    if (difference == 0)
        return fromParts(Zero, 0, 0, false); // x - x is +0 when rounding to nearest
    const int zeros = leadingZeros(difference);
    return Rounding::round(aNegative, a.m_exponent + 1 - zeros, difference << zeros, sticky);
}

SoftExtended SoftExtended::multiplyFull(SoftExtended x, SoftExtended y)
{
    using S = SoftExtended;
    const bool negative = x.m_negative != y.m_negative;
    if (x.m_kind != S::Regular || y.m_kind != S::Regular) [[unlikely]] {
        if (x.m_kind == S::Nan || y.m_kind == S::Nan)
            return S::quietNaN();
        if ((x.m_kind == S::Infinite && y.m_kind == S::Zero) ||
            (x.m_kind == S::Zero && y.m_kind == S::Infinite))
            return Rounding::invalid(); // 0 × ∞
        if (x.m_kind == S::Infinite || y.m_kind == S::Infinite)
            return S::fromParts(S::Infinite, 0, 0, negative);
        return S::fromParts(S::Zero, 0, 0, negative);
    }
    const U128 product = U128(x.m_significand) * y.m_significand; // 2^126 <= product < 2^128
    const std::int32_t exponent = x.m_exponent + y.m_exponent;
    if (product >> 127)
        return Rounding::round(negative, exponent + 1, product, false);
    return Rounding::round(negative, exponent, product << 1, false);
}

SoftExtended SoftExtended::divideFull(SoftExtended x, SoftExtended y)
{
    using S = SoftExtended;
    const bool negative = x.m_negative != y.m_negative;
    if (x.m_kind != S::Regular || y.m_kind != S::Regular) [[unlikely]] {
        if (x.m_kind == S::Nan || y.m_kind == S::Nan)
            return S::quietNaN();
        if (x.m_kind == y.m_kind) // ∞/∞ and 0/0
            return Rounding::invalid();
        if (x.m_kind == S::Infinite || y.m_kind == S::Zero) {
            // Only a finite non-zero dividend divided by zero; ∞/0 is ∞ without a flag.
            if (x.m_kind == S::Regular)
                Rounding::raise(S::kZeroDivide);
            return S::fromParts(S::Infinite, 0, 0, negative);
        }
        return S::fromParts(S::Zero, 0, 0, negative); // 0/x and x/∞
    }
    // A 64-bit quotient with its top bit set: x's significand over y's, scaled by 2^63 or 2^64.
    const bool scaleDown = x.m_significand >= y.m_significand;
    const std::uint64_t high = scaleDown ? x.m_significand >> 1 : x.m_significand;
    const std::uint64_t low = scaleDown ? x.m_significand << 63 : 0;
    std::uint64_t remainder;
    const std::uint64_t quotient = divideWide(high, low, y.m_significand, remainder);
    // The remainder against half the divisor tells the rest of the quotient.
    const std::uint64_t rest = y.m_significand - remainder;
    const U128 m =
        (U128(quotient) << 64) | fractionBits(remainder == 0, remainder > rest, remainder == rest);
    const std::int32_t exponent = x.m_exponent - y.m_exponent - (scaleDown ? 0 : 1);
    return Rounding::round(negative, exponent, m, false);
}

SoftExtended SoftExtended::sqrtFull(SoftExtended x)
{
    using S = SoftExtended;
    if (x.m_kind != S::Regular || x.m_negative) [[unlikely]] {
        if (x.m_kind == S::Nan)
            return x;
        if (x.m_kind == S::Zero || !x.m_negative)
            return x;               // ±0 and +∞ are their own roots
        return Rounding::invalid(); // a negative number or -∞
    }
    // An even power of two outside the root: significand × 2^64 or × 2^63 under it.
    const bool odd = x.m_exponent & 1;
    const U128 m = U128(x.m_significand) << (odd ? 64 : 63);
    U128 remainder;
    const std::uint64_t root = integerSquareRoot(m, remainder);
    // The exact root lies above root + 1/2 when the remainder exceeds root; never on it.
    const U128 bits = (U128(root) << 64) | fractionBits(remainder == 0, remainder > root);
    const std::int32_t exponent = odd ? (x.m_exponent - 1) / 2 : x.m_exponent / 2;
    return Rounding::round(false, exponent, bits, false);
}

int SoftExtended::compare(const SoftExtended &x, const SoftExtended &y)
{
    if (x.m_kind == Nan || y.m_kind == Nan)
        return 2;
    if (x.m_kind == Zero && y.m_kind == Zero)
        return 0;
    if (x.m_negative != y.m_negative)
        return x.m_negative ? -1 : 1;
    // The same sign: compare the magnitudes, and turn the answer round for negative values.
    int magnitude = 0;
    if (x.m_kind != y.m_kind)
        magnitude = x.m_kind < y.m_kind ? -1 : 1; // zero < regular < infinite
    else if (x.m_kind == Regular) {
        if (x.m_exponent != y.m_exponent)
            magnitude = x.m_exponent < y.m_exponent ? -1 : 1;
        else if (x.m_significand != y.m_significand)
            magnitude = x.m_significand < y.m_significand ? -1 : 1;
    }
    return x.m_negative ? -magnitude : magnitude;
}

double SoftExtended::toDoubleFull(SoftExtended x)
{
    std::uint64_t bits = std::uint64_t(x.m_negative) << 63;
    switch (x.m_kind) {
    case Nan:
        bits = 0x7FF8000000000000u;
        break;
    case Infinite:
        bits |= 0x7FF0000000000000u;
        break;
    case Zero:
        break;
    case Regular:
        if (x.m_exponent >= -1022) {
            std::uint64_t significand = x.m_significand >> 11;
            std::int32_t exponent = x.m_exponent;
            if (roundsUp(x.m_significand & 0x7FF, std::uint64_t(0x400), false, significand & 1)) {
                if (++significand >> 53) {
                    significand >>= 1;
                    ++exponent;
                }
            }
            if (exponent > 1023) {
                Rounding::raise(kOverflow);
                bits |= 0x7FF0000000000000u;
            } else {
                bits |= (std::uint64_t(exponent + 1023) << 52) |
                        (significand & ((std::uint64_t(1) << 52) - 1));
            }
        } else {
            // Once, in units of the least subnormal double 2^-1074: significand >> shift.
            const std::int32_t shift = -1011 - x.m_exponent; // > 11
            std::uint64_t units = 0;
            if (shift < 64) {
                units = x.m_significand >> shift;
                if (roundsUp(x.m_significand & ((std::uint64_t(1) << shift) - 1),
                             std::uint64_t(1) << (shift - 1), false, units & 1))
                    ++units; // 2^52 units is the least normal double, the same bits
            } else if (shift == 64 && x.m_significand > kTopBit) {
                units = 1;
            }
            bits |= units;
        }
        break;
    }
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

std::int64_t SoftExtended::truncateFull(SoftExtended x)
{
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    switch (x.m_kind) {
    case Zero:
        return 0;
    case Nan:
    case Infinite:
        Rounding::raise(kInvalid);
        return kIndefinite;
    case Regular:
        break;
    }
    // The whole part is the significand's top exponent + 1 bits.
    if (x.m_exponent < 0)
        return 0;
    if (x.m_exponent < 63) {
        const auto whole = static_cast<std::int64_t>(x.m_significand >> (63 - x.m_exponent));
        return x.m_negative ? -whole : whole;
    }
    if (x.m_exponent == 63 && x.m_negative && x.m_significand == kTopBit)
        return kIndefinite; // exactly -2^63, which fits; the same pattern as the indefinite
    Rounding::raise(kInvalid);
    return kIndefinite;
}

X87Bits SoftExtended::bits() const
{
    const std::uint16_t sign = m_negative ? 0x8000 : 0;
    switch (m_kind) {
    case Nan:
        return {0xFFFF, 0xC000000000000000u}; // the x87's default NaN, "real indefinite"
    case Infinite:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), kTopBit};
    case Zero:
        return {sign, 0};
    case Regular:
        break;
    }
    if (m_exponent >= kMinNormalExponent)
        return {static_cast<std::uint16_t>(sign | (m_exponent + 16383)), m_significand};
    // A subnormal: biased exponent 0, the significand shifted down to the fixed scale 2^-16445.
    return {sign, m_significand >> (kMinNormalExponent - m_exponent)};
}

SoftExtended SoftExtended::fromBits(X87Bits bits)
{
    const bool negative = bits.signExponent & 0x8000;
    const std::int32_t biased = bits.signExponent & 0x7FFF;
    if (biased == 0x7FFF)
        return (bits.significand << 1) == 0 ? fromParts(Infinite, 0, 0, negative) : quietNaN();
    if (bits.significand == 0)
        return fromParts(Zero, 0, 0, negative);
    // Normal (or an unnormal the program never makes) and subnormal: normalise.
    const int zeros = leadingZeros(bits.significand);
    const std::int32_t exponent = (biased == 0 ? kMinNormalExponent : biased - 16383) - zeros;
    return fromParts(Regular, exponent, bits.significand << zeros, negative);
}

unsigned SoftExtended::flags()
{
    return Rounding::raised();
}

void SoftExtended::clearFlags()
{
    Rounding::clear();
}

} // namespace konchoida
