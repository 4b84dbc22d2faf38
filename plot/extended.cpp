// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extended.h"

#include "matherror.h"

#include <cmath>

namespace konchoida {

void FloatFlags::raise(std::uint16_t status)
{
    if (status & kInvalid)
        throw EInvalidOp();
    if (status & kZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

void storeReal(double &dst, Extended value)
{
    FloatFlags flags;
    floatFence(value);
    double rounded = static_cast<double>(value);
    floatFence(rounded);
    flags.check(); // a finite value beyond the double range raises the overflow flag here
    dst = rounded;
}

std::int64_t truncToInt64(Extended value)
{
    // Below 2^64 the extended format has no fractions between -2^63 - 1 and -2^63, so these
    // bounds are exactly "the truncation does not fit".
    constexpr Extended limit = 0x1p63L;
    if (std::isnan(value) || value >= limit || value < -limit)
        throw EInvalidOp();
    return static_cast<std::int64_t>(value);
}

} // namespace konchoida
