// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frameencoder.h"

#include <algorithm>
#include <limits>

namespace konchoida {

// Turns full pictures into animation frames that cover just the changed rectangle, and holds back
// those that come too soon after the one before. A frame's length is known only when the next one
// starts, so addFrame() takes a picture with take() and a later call, or finish(), gives it its
// duration with put(). Changes held back gather in m_carried, while m_shown keeps the pixels taken
// so far, against which the next picture is compared. The first failure is kept and answers every
// later call.
PacedFrameEncoder::PacedFrameEncoder(int width, int height, int unitMs, std::int64_t leastUnits)
    : m_shown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
      m_unitMs(unitMs), m_leastUnits(leastUnits)
{
}

WriteResult PacedFrameEncoder::addFrame(const RasterCanvas &canvas, const Rect &changed,
                                        std::int64_t startMs, std::int64_t endMs, bool last)
{
    if (!m_failure.ok())
        return m_failure;
    // Lengths are differences between converted absolute times, so rounding in units() does not
    // add up from frame to frame.
    const std::int64_t start = units(startMs);
    const std::int64_t end = units(endMs);
    m_carried = unite(m_carried, changed);
    if (!m_started) {
        m_started = true;
        // The first frame covers the whole canvas, whatever `changed` says, so nothing is left to
        // carry.
        m_carried = {};
        return takeAndShow(canvas, {0, 0, canvas.width(), canvas.height()}, false);
    }
    // The last frame must show, and last long enough; else it joins the frame before. So
    // does a frame too close to a known end: it would leave the last frame too short.
    const std::int64_t finalEnd = last              ? end
                                  : knownEndMs >= 0 ? units(knownEndMs)
                                                    : std::numeric_limits<std::int64_t>::max();
    // With a least of 2 units and a pending start of 10, a frame at 11 is early and one at 12 is
    // not. With the end at 20, a frame at 19 is early as well, since only 1 unit would remain.
    const bool early = start < m_pendingStart + m_leastUnits || finalEnd - start < m_leastUnits;
    // m_carried is kept here, so the next frame that can start also covers what this one drew.
    if (early && !last)
        return {};
    const Rect area = changedArea(canvas, m_shown, m_carried);
    m_carried = {};
    // Nothing visible changed, so m_pendingStart stays and the pending frame simply lasts longer.
    if (area.isEmpty())
        return {};
    if (early)
        return takeAndShow(canvas, area, true);
    // The pending frame must get its duration before the new picture is taken: pending since 10
    // and followed at 15, it lasts 5 units.
    if (WriteResult written = remember(put(start - m_pendingStart)); !written.ok())
        return written;
    m_pendingStart = start;
    return takeAndShow(canvas, area, false);
}

WriteResult PacedFrameEncoder::finish(std::int64_t endMs, Bytes &bytes)
{
    if (!m_failure.ok())
        return m_failure;
    if (!m_started)
        return WriteResult::encoding(EncodingProblem::EmptyOutput);
    // A frame of no time would be stretched by players; the whole animation is never shorter
    // than one frame of the least delay.
    const std::int64_t end = std::max(units(endMs), m_pendingStart + m_leastUnits);
    if (WriteResult written = remember(put(end - m_pendingStart)); !written.ok())
        return written;
    return remember(close(bytes));
}

WriteResult PacedFrameEncoder::takeAndShow(const RasterCanvas &canvas, const Rect &area, bool merge)
{
    if (WriteResult taken = remember(take(canvas, area, merge)); !taken.ok())
        return taken;
    // Updated only after take() succeeds, so m_shown does not claim pixels that were refused.
    show(canvas, m_shown, area);
    return {};
}

WriteResult PacedFrameEncoder::remember(WriteResult result)
{
    if (!result.ok())
        m_failure = result;
    return result;
}

Rect changedArea(const RasterCanvas &canvas, const std::vector<std::uint32_t> &shown, Rect area)
{
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, canvas.width());
    area.bottom = std::min(area.bottom, canvas.height());
    // Starts inside out, so the first differing pixel sets all four sides and an untouched box
    // counts as empty. In a 10 by 5 area it begins as {10, 5, 0, 0}, and a single change at x 3, y
    // 2 makes it {3, 2, 4, 3}.
    Rect box{area.right, area.bottom, area.left, area.top};
    const std::uint32_t *bits = canvas.bits();
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * canvas.width();
        int x = area.left;
        while (x < area.right && bits[row + x] == shown[row + x])
            ++x;
        if (x == area.right)
            continue;
        int last = area.right - 1;
        // Needs no bound, because the pixel at x is known to differ and stops the scan.
        while (bits[row + last] == shown[row + last])
            --last;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, last + 1);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    return box.isEmpty() ? Rect{} : box;
}

Rect unite(const Rect &a, const Rect &b)
{
    // Without this, an empty {0, 0, 0, 0} would stretch {5, 5, 8, 8} to the canvas's corner.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void show(const RasterCanvas &canvas, std::vector<std::uint32_t> &shown, const Rect &area)
{
    // The area is not clipped here, so it must already lie within the canvas, and `shown` must
    // have the canvas's size.
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * canvas.width();
        std::copy(canvas.bits() + row + area.left, canvas.bits() + row + area.right,
                  shown.begin() + static_cast<std::ptrdiff_t>(row + area.left));
    }
}

} // namespace konchoida
