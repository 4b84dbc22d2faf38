// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "softextended.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#define KONCHOIDA_HAVE_X87 1
#else
#define KONCHOIDA_HAVE_X87 0
#endif

namespace konchoida {

// All intermediate results are x87 80-bit extended reals. Two back ends compute them: the x87
// itself, through long double, and SoftExtended, an exact software model of it for processors
// without an x87. KONCHOIDA_SOFT_ARITHMETIC picks the second.
#if KONCHOIDA_HAVE_X87
using X87Extended = long double;
static_assert(std::numeric_limits<X87Extended>::digits == 64,
              "the x87 back end needs the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<X87Extended>::is_iec559);
#endif

#if defined(KONCHOIDA_SOFT_ARITHMETIC)
using Extended = SoftExtended;
#elif KONCHOIDA_HAVE_X87
using Extended = X87Extended;
#else
#error "without an x87 the arithmetic needs the soft back end: KONCHOIDA_ARITHMETIC=soft"
#endif

// Keeps the compiler from moving floating-point work across a status-flag access. Only the
// x87's work can move so; the software model's flags are ordinary memory.
template <class T> inline void floatFence([[maybe_unused]] T &value)
{
#if KONCHOIDA_HAVE_X87
    asm volatile("" : "+m"(value) : : "memory");
#endif
}

// The exception bits of the x87 status word, which SoftExtended keeps alike.
inline constexpr unsigned kFlagInvalid = 0x01;
inline constexpr unsigned kFlagZeroDivide = 0x04;
inline constexpr unsigned kFlagOverflow = 0x08;
static_assert(SoftExtended::kInvalid == kFlagInvalid && SoftExtended::kZeroDivide == kFlagZeroDivide &&
              SoftExtended::kOverflow == kFlagOverflow);

// Raises the first of invalid operation, division by zero and overflow in `status`.
[[noreturn]] void raiseMathError(unsigned status);

// Watches the status flags over a stretch of extended arithmetic: the constructor clears
// them, check() raises the first of invalid operation, division by zero and overflow as the
// matching EMathError. Underflow and inexact results are not errors.
template <class E> class FloatFlagsOf;

template <> class FloatFlagsOf<SoftExtended>
{
public:
    FloatFlagsOf() { SoftExtended::clearFlags(); }
    void check() const
    {
        if (const unsigned status = SoftExtended::flags() &
                                    (kFlagInvalid | kFlagZeroDivide | kFlagOverflow)) [[unlikely]]
            raiseMathError(status);
    }
};

#if KONCHOIDA_HAVE_X87
// The status word is cleared and read in place: all checked work is x87 work, and going
// through the C library's fenv functions, which also handle the SSE unit, costs several times
// the arithmetic.
template <> class FloatFlagsOf<X87Extended>
{
public:
    FloatFlagsOf() { asm volatile("fnclex" : : : "memory"); }
    void check() const
    {
        std::uint16_t status;
        asm volatile("fnstsw %0" : "=am"(status) : : "memory");
        if (status & (kFlagInvalid | kFlagZeroDivide | kFlagOverflow)) [[unlikely]]
            raiseMathError(status);
    }
};
#endif

using FloatFlags = FloatFlagsOf<Extended>;

// Rounds an extended value to the nearest double and stores it in dst. Infinity is stored as
// it is; a finite value too large for a double raises EOverflow and leaves dst unchanged.
void storeReal(double &dst, const SoftExtended &value);
// Truncates toward zero to a signed 64-bit integer; raises EInvalidOp for a NaN or a value
// whose truncation lies outside the signed 64-bit range.
std::int64_t truncToInt64(const SoftExtended &value);

// The double nearest to an extended value, as the store gives it, without watching the flags:
// an infinity for a finite value beyond the double range.
inline double nearestDouble(const SoftExtended &value)
{
    return value.toDouble();
}

// 10^k rounded to nearest, for 0 <= k < 32 and k = 32 × 2^i up to 4096.
template <class E> E powerOfTenNearest(int k);
template <> inline SoftExtended powerOfTenNearest<SoftExtended>(int k)
{
    return SoftExtended::powerOfTen(k);
}

#if KONCHOIDA_HAVE_X87
void storeReal(double &dst, X87Extended value);
std::int64_t truncToInt64(X87Extended value);

inline double nearestDouble(X87Extended value)
{
    return static_cast<double>(value);
}

template <> X87Extended powerOfTenNearest<X87Extended>(int k);

// The bit pattern of an x87 value, for comparing the back ends.
inline X87Bits bitsOf(X87Extended value)
{
    X87Bits bits;
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char *>(&value) + 8, 2);
    return bits;
}
#endif

// The "integer indefinite" that a truncating store gives for a NaN or a value that does not
// fit; a fitting value gives it only for exactly -2^63 (up to its fraction).
inline constexpr std::int64_t kIntegerIndefinite = std::numeric_limits<std::int64_t>::min();

// Whether the truncation of v toward zero fits a signed 64-bit integer; false for a NaN.
// Below 2^64 the extended format has no fractions between -2^63 - 1 and -2^63.
template <class E> inline bool truncationFits(const E &v)
{
    static const E limit = E(0x1p63);
    return v >= -limit && v < limit;
}

// Truncates toward zero as the x87's truncating store does, without raising: the indefinite
// for a value that does not fit (the flag is left for a checked computation to clear).
inline std::int64_t truncateOrIndefinite(const SoftExtended &value)
{
    return value.truncate();
}

#if KONCHOIDA_HAVE_X87
// Whether the x87 has its truncating store (fisttp, since SSE3): the C++ conversion reloads
// the control word twice around a rounding store instead, which costs more than the point.
extern const bool kTruncatingStore;

inline std::int64_t truncateOrIndefinite(X87Extended value)
{
    if (!kTruncatingStore) [[unlikely]]
        return truncationFits(value) ? static_cast<std::int64_t>(value) : kIntegerIndefinite;
    std::int64_t truncated;
    asm("fisttpll %0" : "=m"(truncated) : "t"(value) : "st");
    return truncated;
}
#endif

template <class E> E infinityOf()
{
    if constexpr (std::is_same_v<E, SoftExtended>)
        return SoftExtended::infinity();
    else
        return std::numeric_limits<E>::infinity();
}

inline X87Bits bitsOf(const SoftExtended &value)
{
    return value.bits();
}

} // namespace konchoida
