// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The software back end's checked stores; the x87's stand in x87extended.cpp.

#include "extended.h"

#include "matherror.h"

namespace konchoida {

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

} // namespace konchoida
