// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "muldiv.h"

#include <algorithm>
#include <cstdint>

namespace konchoida {

// The centre line of a line from (x0, y0) to (x1, y1) as the raster steps it, and the steps
// whose pen block can touch a raster of width x height. Its pixel for step i (0..n, n the
// larger of |dx| and |dy|) is
//   major = major0 + i * step,
//   minor = minor0 + floor((2 * i * dMinor + n) / (2 * n)),
// that is minor0 + i * dMinor / n rounded to nearest with halves rounded up (towards +inf),
// ties between |dx| and |dy| going to x as the major axis. A width-1 pen leaves the end pixel
// undrawn, wider pens include both ends; steps first..last are those of them whose block
// [major, major + pen) meets [0, majorSize).
struct LineSteps
{
    bool xMajor = true;
    std::int64_t major0 = 0;
    std::int64_t minor0 = 0;
    std::int64_t dMinor = 0;
    std::int64_t n = 0;
    std::int64_t step = 1;
    std::int64_t majorSize = 0;
    std::int64_t minorSize = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;

    // minor - minor0 at step i; exact for the deltas of any 32-bit coordinates.
    std::int64_t minorOffset(std::int64_t i) const
    {
        return n == 0 ? 0 : floorMulAddDiv(2 * i, dMinor, n, 2 * n);
    }
};

inline LineSteps lineSteps(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                           std::int64_t pen, std::int64_t width, std::int64_t height)
{
    LineSteps s;
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    s.xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    s.major0 = s.xMajor ? x0 : y0;
    s.minor0 = s.xMajor ? y0 : x0;
    const std::int64_t dMajor = s.xMajor ? dx : dy;
    s.dMinor = s.xMajor ? dy : dx;
    s.n = dMajor < 0 ? -dMajor : dMajor;
    s.step = dMajor < 0 ? -1 : 1;
    s.majorSize = s.xMajor ? width : height;
    s.minorSize = s.xMajor ? height : width;
    s.first = 0;
    s.last = pen == 1 ? s.n - 1 : s.n;
    if (s.step > 0) {
        s.first = std::max(s.first, -(pen - 1) - s.major0);
        s.last = std::min(s.last, s.majorSize - 1 - s.major0);
    } else {
        s.first = std::max(s.first, s.major0 - (s.majorSize - 1));
        s.last = std::min(s.last, s.major0 + (pen - 1));
    }
    return s;
}

} // namespace konchoida
