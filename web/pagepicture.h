// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rastercanvas.h"
#include "surfaces.h"

#include <cstdint>
#include <vector>

// The picture as the page shows it: hidden until the first accepted OK, painted by the page
// after every command and tick from RGBA bytes that follow the raster's changed areas.
class PagePicture : public konchoida::DrawingSurface
{
public:
    PagePicture();

    void setImageVisible(bool visible) override { m_visible = visible; }
    bool isImageVisible() const override { return m_visible; }
    // The page paints the changed area after every command and tick.
    void repaintNow() override {}

    int width() const { return clientWidth(); }
    int height() const { return clientHeight(); }

    // The picture as RGBA bytes, width() * height() * 4, top row first. Current inside the
    // rectangle the last takeDirtyRect() returned and everywhere before it.
    const std::uint8_t *rgba() const { return m_rgba.data(); }
    // The area changed since the last call, copied into rgba(); empty when nothing changed.
    konchoida::Rect takeDirtyRect();

private:
    bool m_visible = false;
    std::vector<std::uint8_t> m_rgba;
};
