// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rastercanvas.h"

#include "muldiv.h"

#include <algorithm>

namespace konchoida {

namespace {

constexpr std::uint32_t opaque(Color color)
{
    return 0xFF000000u | (color & 0xFFFFFFu);
}

// Floor of num / den for den > 0.
template <class Int> Int floorDiv(Int num, Int den)
{
    Int q = num / den;
    if (num % den != 0 && num < 0)
        --q;
    return q;
}

} // namespace

RasterCanvas::RasterCanvas(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
               opaque(clWhite))
{
}

// The centre line's pixel for step i (0..n, n = the larger of |dx| and |dy|) is
//   major = major0 + i * sign(dMajor),
//   minor = minor0 + floor((2 * i * dMinor + n) / (2 * n)),
// that is minor0 + i * dMinor / n rounded to nearest with halves rounded up (towards +inf),
// ties between |dx| and |dy| going to x as the major axis. Each step is computed on its own,
// so only the steps whose major coordinate can touch the raster are visited.
void RasterCanvas::drawLine(std::int64_t x0, std::int64_t y0, std::int32_t x, std::int32_t y)
{
    const std::int64_t dx = std::int64_t{x} - x0;
    const std::int64_t dy = std::int64_t{y} - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t n = dMajor < 0 ? -dMajor : dMajor;
    const std::int64_t step = dMajor < 0 ? -1 : 1;
    const std::int64_t pen = m_penWidth;
    // A width-1 pen leaves the end pixel undrawn; wider pens include both ends.
    const std::int64_t lastStep = pen == 1 ? n - 1 : n;
    const std::int64_t majorSize = xMajor ? m_width : m_height;
    const std::int64_t minorSize = xMajor ? m_height : m_width;

    // Steps whose pen block [major, major + pen) meets [0, majorSize).
    std::int64_t first = 0;
    std::int64_t last = lastStep;
    if (step > 0) {
        first = std::max(first, -(pen - 1) - major0);
        last = std::min(last, majorSize - 1 - major0);
    } else {
        first = std::max(first, major0 - (majorSize - 1));
        last = std::min(last, major0 + (pen - 1));
    }

    // minor0 + q is the minor coordinate of step i, with q * den + r = 2 * i * dMinor + n and
    // 0 <= r < den. The usual short line keeps these in 64 bits and steps q and r forward
    // instead of dividing at every step; lines of longer deltas divide in 128 bits.
    constexpr std::int64_t kNarrow = std::int64_t{1} << 30;
    const bool narrow = n < kNarrow && dMinor < kNarrow && dMinor > -kNarrow;
    const std::int64_t den = 2 * n;
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t stepQ = 0;
    std::int64_t stepR = 0;
    if (narrow && n > 0) {
        // A line that starts inside the raster begins at step 0 with q = 0 and r = n. As
        // |dMinor| <= n, a step moves q by -1, 0 or 1 at most: no division for either.
        if (first == 0) {
            r = n;
        } else {
            q = floorDiv<std::int64_t>(2 * first * dMinor + n, den);
            r = 2 * first * dMinor + n - q * den;
        }
        stepQ = dMinor == n ? 1 : dMinor < 0 ? -1 : 0;
        stepR = 2 * dMinor - stepQ * den;
    }
    // Taken once: stores into the raster could otherwise alias the pen's colour.
    const std::uint32_t value = opaque(m_penColor);
    std::uint32_t *const pixels = m_pixels.data();
    const auto width = static_cast<std::size_t>(m_width);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major0 + i * step;
        std::int64_t minor = minor0;
        if (narrow) {
            minor += q;
            q += stepQ;
            r += stepR;
            if (r >= den && n > 0) {
                r -= den;
                ++q;
            }
        } else if (n != 0) {
            // Deltas of 32-bit coordinates reach 2^32: step times delta needs more than 64 bits.
            minor += floorMulAddDiv(2 * i, dMinor, n, den);
        }
        if (minor + pen <= 0 || minor >= minorSize)
            continue;
        const std::int64_t px = xMajor ? major : minor;
        const std::int64_t py = xMajor ? minor : major;
        const Rect block{static_cast<int>(std::max<std::int64_t>(px, 0)),
                         static_cast<int>(std::max<std::int64_t>(py, 0)),
                         static_cast<int>(std::min<std::int64_t>(px + pen, m_width)),
                         static_cast<int>(std::min<std::int64_t>(py + pen, m_height))};
        for (int row = block.top; row < block.bottom; ++row) {
            std::uint32_t *line = pixels + static_cast<std::size_t>(row) * width;
            for (int column = block.left; column < block.right; ++column)
                line[column] = value;
        }
        markDirty(block);
    }
}

void RasterCanvas::fillRect(const Rect &rect)
{
    const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_width),
                       std::min(rect.bottom, m_height)};
    if (clipped.isEmpty())
        return;
    if (m_record)
        m_record->addFill(clipped, m_brushColor);
    const std::uint32_t value = opaque(m_brushColor);
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
        std::fill(row + clipped.left, row + clipped.right, value);
    }
    markDirty(clipped);
}

Rect RasterCanvas::takeDirtyRect()
{
    const Rect dirty = m_dirty;
    m_dirty = Rect();
    return dirty;
}

void RasterCanvas::markDirty(const Rect &rect)
{
    if (rect.isEmpty())
        return;
    if (m_dirty.isEmpty()) {
        m_dirty = rect;
        return;
    }
    m_dirty.left = std::min(m_dirty.left, rect.left);
    m_dirty.top = std::min(m_dirty.top, rect.top);
    m_dirty.right = std::max(m_dirty.right, rect.right);
    m_dirty.bottom = std::max(m_dirty.bottom, rect.bottom);
}

} // namespace konchoida
