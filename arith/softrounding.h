// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The software back end's one rounding and its exception flags, shared by its operations and
// its conversions; inline, since every operation ends in it.

#include "softextended.h"
#include "wideint.h"

#include <cstdint>

namespace konchoida {

namespace softdetail {

// Whether a whole number whose discarded part is `rest` (of which `half` is one half) rounds
// up to nearest with ties to even; `sticky` says that something non-zero lies below `rest`.
template <class T> bool roundsUp(T rest, T half, bool sticky, bool odd)
{
    return rest > half || (rest == half && (sticky || odd));
}

} // namespace softdetail

// The one rounding of every operation.
struct SoftExtendedRounding
{
    using U128 = softdetail::U128;

    // Rounds (-1)^negative × m × 2^(exponent - 127), m's top bit set, with `sticky` for a
    // non-zero part below m, once to the format: to 64 bits in the normal range, to the
    // subnormal precision below it, to an infinity with the overflow flag above it.
    static SoftExtended round(bool negative, std::int32_t exponent, U128 m, bool sticky)
    {
        if (exponent >= softdetail::kMinNormalExponent) [[likely]] {
            auto significand = static_cast<std::uint64_t>(m >> 64);
            const auto rest = static_cast<std::uint64_t>(m);
            if (softdetail::roundsUp(rest, softdetail::kTopBit, sticky, significand & 1)) {
                if (++significand == 0) {
                    significand = softdetail::kTopBit;
                    ++exponent;
                }
            }
            if (exponent > softdetail::kMaxExponent) [[unlikely]] {
                raise(SoftExtended::kOverflow);
                return SoftExtended::fromParts(SoftExtended::Infinite, 0, 0, negative);
            }
            return SoftExtended::fromParts(SoftExtended::Regular, exponent, significand, negative);
        }
        // Below the normal range the x87 rounds the exact result once, in units of the least
        // subnormal 2^-16445: m × 2^(exponent - 127) = (m >> shift) units, shift > 64.
        const std::int64_t shift = std::int64_t(softdetail::kMinNormalExponent) - exponent + 64;
        std::uint64_t units = 0;
        if (shift < 128) {
            units = static_cast<std::uint64_t>(m >> shift);
            const U128 rest = m & ((U128(1) << shift) - 1);
            if (softdetail::roundsUp(rest, U128(1) << (shift - 1), sticky, units & 1))
                ++units;
        } else if (shift == 128 && (m > (U128(1) << 127) || sticky)) {
            units = 1; // above half the least subnormal
        }
        if (units == 0)
            return SoftExtended::fromParts(SoftExtended::Zero, 0, 0, negative);
        const int zeros = softdetail::leadingZeros(units);
        return SoftExtended::fromParts(SoftExtended::Regular,
                                       softdetail::kMinNormalExponent - zeros, units << zeros,
                                       negative);
    }

    // The exception flags the operations of this thread have raised since they were cleared.
    static void raise(unsigned flags) { s_flags |= flags; }
    static unsigned raised() { return s_flags; }
    static void clear() { s_flags = 0; }

    static SoftExtended invalid()
    {
        raise(SoftExtended::kInvalid);
        return SoftExtended::quietNaN();
    }

private:
    static inline thread_local unsigned s_flags = 0;
};

} // namespace konchoida
