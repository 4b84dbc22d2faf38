// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "construction.h"
#include "density.h"
#include "rastercanvas.h"
#include "surfaces.h"

#include <cstdint>
#include <optional>
#include <vector>

// The picture as the page shows it: hidden until the first accepted OK, painted by the page
// after every command and tick from RGBA bytes that follow the raster's changed areas.
class PagePicture : public konchoida::DrawingSurface
{
public:
    // The window's picture on a screen of this density, in device pixels.
    explicit PagePicture(int density = konchoida::kLayoutDensity);

    void setImageVisible(bool visible) override { m_visible = visible; }
    bool isImageVisible() const override { return m_visible; }
    // The page paints the changed area after every command and tick.
    void repaintNow() override {}

    int width() const { return clientWidth(); }
    int height() const { return clientHeight(); }
    konchoida::PictureSize size() const { return {width(), height()}; }
    // The screen's density it is drawn for, in pixels an inch, which its files state.
    int density() const { return m_density; }

    // The picture as RGBA bytes, width() * height() * 4, top row first. Current inside the
    // rectangle the last takeDirtyRect() returned and everywhere before it.
    const std::uint8_t *rgba() const { return m_rgba.data(); }
    // The area changed since the last call, copied into rgba(); empty when nothing changed.
    konchoida::Rect takeDirtyRect();

    // Lays the construction where the tracker stands over the picture in rgba(), or takes it
    // away for null; the raster, and so every export of the picture, stays as it is.
    void showConstruction(const konchoida::ConstructionTracker *tracker);
    bool showsConstruction() const { return m_construction != nullptr; }

private:
    int m_density;
    bool m_visible = false;
    std::vector<std::uint8_t> m_rgba;
    const konchoida::ConstructionTracker *m_construction = nullptr;
    std::optional<konchoida::ConstructionView> m_view;
    std::uint64_t m_constructionShown = 0; // the tracker's changes the view shows
    bool m_allChanged = false;             // the next dirty area is the whole picture
};
