// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pagepicture.h"

using namespace konchoida;

PagePicture::PagePicture()
    : DrawingSurface(kPictureWidth, kPictureHeight),
      // The page's picture starts white, as the raster does when it is made.
      m_rgba(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0xFF)
{
}

Rect PagePicture::takeDirtyRect()
{
    if (!hasRaster())
        return {};
    const Rect dirty = canvas().takeDirtyRect();
    const std::uint32_t *bits = raster()->bits();
    const int w = width();
    for (int y = dirty.top; y < dirty.bottom; ++y) {
        for (int x = dirty.left; x < dirty.right; ++x) {
            // 0xFFRRGGBB words to R, G, B, A bytes, whatever the byte order.
            const std::uint32_t word = bits[static_cast<std::size_t>(y) * w + x];
            std::uint8_t *out = &m_rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = static_cast<std::uint8_t>(word >> 16);
            out[1] = static_cast<std::uint8_t>(word >> 8);
            out[2] = static_cast<std::uint8_t>(word);
            out[3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
    return dirty;
}
