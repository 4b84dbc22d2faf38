// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pagepicture.h"

using namespace konchoida;

// Keeps an RGBA copy of the raster for the page, brought up to date only when takeDirtyRect runs.
// A construction is drawn in a separate view, which then replaces the raster as the source of the
// copy. showConstruction merely records the switch; the next takeDirtyRect carries it out.
PagePicture::PagePicture(int density)
    : DrawingSurface(DensityScale(density).picture().width, DensityScale(density).picture().height),
      m_density(DensityScale(density).density()),
      // The page's picture starts white, as the raster does when it is made.
      m_rgba(static_cast<std::size_t>(clientWidth()) * clientHeight() * 4, 0xFF)
{
}

void PagePicture::showConstruction(const ConstructionTracker *tracker)
{
    if (tracker == m_construction)
        return;
    m_construction = tracker;
    // Dropping the view makes the next copy build a new one or, for null, read the raster again;
    // the full repaint then wipes the old figure from m_rgba.
    m_view.reset();
    m_allChanged = true;
}

Rect PagePicture::takeDirtyRect()
{
    // Leaves m_allChanged set, so a pending full copy waits until there is a raster.
    if (!hasRaster())
        return {};
    Rect dirty = canvas().takeDirtyRect();
    const std::uint32_t *bits = raster()->bits();
    // The tracker can change while the raster does not, so its change count is compared too.
    if (m_construction &&
        (!m_view || !dirty.isEmpty() || m_construction->changes() != m_constructionShown)) {
        if (!m_view) {
            m_view.emplace(width(), height());
            m_allChanged = true;
        }
        m_constructionShown = m_construction->changes();
        dirty = m_view->update(*raster(), dirty, m_construction->figure(width(), height()));
    }
    if (m_view)
        bits = m_view->canvas().bits();
    if (m_allChanged) {
        m_allChanged = false;
        dirty = {0, 0, width(), height()};
    }
    const int w = width();
    for (int y = dirty.top; y < dirty.bottom; ++y) {
        for (int x = dirty.left; x < dirty.right; ++x) {
            // 0xFFRRGGBB words to R, G, B, A bytes, whatever the byte order.
            const std::uint32_t word = bits[static_cast<std::size_t>(y) * w + x];
            // For example, 0xFF102030 becomes the bytes 10 20 30 FF.
            std::uint8_t *out = &m_rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = static_cast<std::uint8_t>(word >> 16);
            out[1] = static_cast<std::uint8_t>(word >> 8);
            out[2] = static_cast<std::uint8_t>(word);
            out[3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
    return dirty;
}
