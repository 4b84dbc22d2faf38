// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extended.h"

#include "matherror.h"

#include <cmath>

namespace konchoida {

void raiseMathError(unsigned status)
{
    if (status & kFlagInvalid)
        throw EInvalidOp();
    if (status & kFlagZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

void storeReal(double &dst, const SoftExtended &value)
{
    FloatFlagsOf<SoftExtended> flags;
    const double rounded = value.toDouble();
    flags.check(); // a finite value beyond the double range raises the overflow flag here
    dst = rounded;
}

std::int64_t truncToInt64(const SoftExtended &value)
{
    FloatFlagsOf<SoftExtended> flags;
    const std::int64_t truncated = value.truncate();
    flags.check(); // a NaN or a value that does not fit gives the indefinite and the flag
    return truncated;
}

#if KONCHOIDA_HAVE_X87

const bool kTruncatingStore = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3") != 0;
}();

void storeReal(double &dst, X87Extended value)
{
    FloatFlagsOf<X87Extended> flags;
    floatFence(value);
    double rounded = static_cast<double>(value);
    floatFence(rounded);
    flags.check(); // a finite value beyond the double range raises the overflow flag here
    dst = rounded;
}

std::int64_t truncToInt64(X87Extended value)
{
    // Below 2^64 the extended format has no fractions between -2^63 - 1 and -2^63, so these
    // bounds are exactly "the truncation does not fit".
    constexpr X87Extended limit = 0x1p63L;
    if (std::isnan(value) || value >= limit || value < -limit)
        throw EInvalidOp();
    return static_cast<std::int64_t>(value);
}

template <> X87Extended powerOfTenNearest<X87Extended>(int k)
{
    // The compiler rounds each literal correctly to the extended format.
    static constexpr X87Extended small[] = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
        1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
        1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
    static constexpr X87Extended large[] = {1e32L,  1e64L,   1e128L, 1e256L,
                                            1e512L, 1e1024L, 1e2048L, 1e4096L};
    if (k < 32)
        return small[k];
    for (int bit = 0; bit < 8; ++bit) {
        if (k == 32 << bit)
            return large[bit];
    }
    return std::numeric_limits<X87Extended>::quiet_NaN(); // no other power is asked for
}

#endif

} // namespace konchoida
