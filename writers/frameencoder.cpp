// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frameencoder.h"

#include <algorithm>

namespace konchoida {

Rect changedArea(const RasterCanvas &canvas, const std::vector<std::uint32_t> &shown, Rect area)
{
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, canvas.width());
    area.bottom = std::min(area.bottom, canvas.height());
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
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void show(const RasterCanvas &canvas, std::vector<std::uint32_t> &shown, const Rect &area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * canvas.width();
        std::copy(canvas.bits() + row + area.left, canvas.bits() + row + area.right,
                  shown.begin() + static_cast<std::ptrdiff_t>(row + area.left));
    }
}

} // namespace konchoida
