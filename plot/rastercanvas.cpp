// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rastercanvas.h"

#include "linesteps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// The union of the dirty rectangle and a non-empty rectangle; inline, as every line ends here.
inline void RasterCanvas::markDirty(const Rect &rect)
{
    m_dirty.left = std::min(m_dirty.left, rect.left);
    m_dirty.top = std::min(m_dirty.top, rect.top);
    m_dirty.right = std::max(m_dirty.right, rect.right);
    m_dirty.bottom = std::max(m_dirty.bottom, rect.bottom);
}

// The centre line's pixels are those of LineSteps (linesteps.h). Each step is computed on its
// own, so only the steps whose major coordinate can touch the raster are visited.
//
// Both coordinates of the centre line move monotonically, and so do the blocks' clipped
// edges: the blocks drawn form one run of steps, and their union is the box of the first and
// the last of them. The line marks that box dirty once.
void RasterCanvas::drawLine(std::int64_t x0, std::int64_t y0, std::int32_t x, std::int32_t y)
{
    const LineSteps steps = lineSteps(x0, y0, x, y, m_penWidth, m_width, m_height);
    const bool xMajor = steps.xMajor;
    const std::int64_t major0 = steps.major0;
    const std::int64_t minor0 = steps.minor0;
    const std::int64_t dMinor = steps.dMinor;
    const std::int64_t n = steps.n;
    const std::int64_t step = steps.step;
    const std::int64_t pen = m_penWidth;
    const std::int64_t minorSize = steps.minorSize;
    const std::int64_t first = steps.first;
    const std::int64_t last = steps.last;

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
    const auto width = static_cast<std::ptrdiff_t>(m_width);
    Rect firstBlock;
    Rect lastBlock;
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
            minor += steps.minorOffset(i);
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
            std::uint32_t *line = pixels + static_cast<std::ptrdiff_t>(row) * width;
            for (int column = block.left; column < block.right; ++column)
                line[column] = value;
        }
        if (firstBlock.isEmpty())
            firstBlock = block;
        lastBlock = block;
    }
    if (!firstBlock.isEmpty())
        markDirty({std::min(firstBlock.left, lastBlock.left), std::min(firstBlock.top, lastBlock.top),
                   std::max(firstBlock.right, lastBlock.right),
                   std::max(firstBlock.bottom, lastBlock.bottom)});
}

// drawLine's rasterisation for the tracing's usual segment: a 2-pixel pen whose blocks all lie
// inside the raster. Nothing to clip, so a pointer walks from block to block, the minor
// coordinate carried as in drawLine, and the box of the two ends is the dirty rectangle.
void RasterCanvas::drawInsideWidth2(std::int32_t x0, std::int32_t y0, std::int32_t x, std::int32_t y)
{
    // Marked first, so that the ends need not be kept through the loop.
    markDirty({std::min(x0, x), std::min(y0, y), std::max(x0, x) + 2, std::max(y0, y) + 2});
    // Inside the raster no difference of coordinates overflows, and twice one does not either.
    const std::ptrdiff_t width = m_width;
    const int dx = x - x0;
    const int dy = y - y0;
    const int absDx = dx < 0 ? -dx : dx;
    const int absDy = dy < 0 ? -dy : dy;
    int n = absDx;
    int dMinor = dy;
    std::ptrdiff_t majorStride = dx < 0 ? -1 : 1;
    std::ptrdiff_t minorStride = width;
    if (absDx < absDy) {
        n = absDy;
        dMinor = dx;
        majorStride = dy < 0 ? -width : width;
        minorStride = 1;
    }
    // drawLine's r less 2n, so that the sum itself tells a carry: it runs in [-2n, 0). A falling
    // minor coordinate moves one back at every step and one forward at every carry, a rising
    // one only at the carries (a diagonal carries at every step).
    const std::int64_t den = 2 * std::int64_t{n};
    const std::int64_t stepR = 2 * std::int64_t{dMinor} + (dMinor < 0 ? den : 0);
    const std::ptrdiff_t advance = majorStride - (dMinor < 0 ? minorStride : 0);
    const std::uint32_t value = opaque(m_penColor);
    const std::uint64_t pair = std::uint64_t{value} << 32 | value;
    std::uint32_t *block = m_pixels.data() + y0 * width + x0;
    std::int64_t r = -std::int64_t{n};
    for (int i = n;; --i) {
        std::memcpy(block, &pair, sizeof pair);
        std::memcpy(block + width, &pair, sizeof pair);
        if (i == 0)
            break;
        block += advance;
        r += stepR;
        if (r >= 0) {
            r -= den;
            block += minorStride;
        }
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

void RasterCanvas::copyFrom(const RasterCanvas &other, const Rect &area)
{
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0),
                       std::min({area.right, m_width, other.m_width}),
                       std::min({area.bottom, m_height, other.m_height})};
    if (clipped.isEmpty())
        return;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const auto from = other.m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * other.m_width;
        const auto to = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
        std::copy(from + clipped.left, from + clipped.right, to + clipped.left);
    }
    markDirty(clipped);
}

Rect RasterCanvas::takeDirtyRect()
{
    const Rect dirty = dirtyRect();
    m_dirty = kNothingDirty;
    return dirty;
}

} // namespace konchoida
