// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rastercanvas.h"

#include <algorithm>
#include <memory>

namespace konchoida {

// The picture (Image1) as the plotter uses it: a raster created white on first use of its
// canvas, a fixed client size, a visibility and an immediate repaint.
class DrawingSurface
{
public:
    // A size below zero counts as zero, as for the raster.
    DrawingSurface(int clientWidth, int clientHeight)
        : m_clientWidth(std::max(clientWidth, 0)), m_clientHeight(std::max(clientHeight, 0))
    {
    }
    virtual ~DrawingSurface() = default;
    DrawingSurface(const DrawingSurface &) = delete;
    DrawingSurface &operator=(const DrawingSurface &) = delete;

    // Returns the canvas, creating the white raster of the client size at the first call.
    // Inline: the tick asks for it every time.
    RasterCanvas &canvas()
    {
        if (!m_canvas) [[unlikely]]
            createRaster();
        return *m_canvas;
    }
    // Attaches `recorder` to the raster, now or when it is made (null detaches it); it must
    // outlive the attachment.
    void setRecorder(CanvasRecorder *recorder);
    // Whether the raster exists yet.
    bool hasRaster() const { return m_canvas != nullptr; }
    // The raster, or null before the first use of the canvas.
    const RasterCanvas *raster() const { return m_canvas.get(); }

    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }

    // Shows or hides the picture.
    virtual void setImageVisible(bool visible) = 0;
    virtual bool isImageVisible() const = 0;
    // Puts the raster on the screen at once, without running the event loop.
    virtual void repaintNow() = 0;

private:
    void createRaster();

    int m_clientWidth;
    int m_clientHeight;
    std::unique_ptr<RasterCanvas> m_canvas;
    CanvasRecorder *m_recorder = nullptr;
};

// The size of the picture control, and so of its raster.
inline constexpr int kPictureWidth = 545;
inline constexpr int kPictureHeight = 593;

// A picture's size in pixels: the window's at 96 pixels per inch unless told.
struct PictureSize
{
    int width = kPictureWidth;
    int height = kPictureHeight;
    bool operator==(const PictureSize &) const = default;
};

// A picture without a window, for the command-line tool and the tests.
class OffscreenSurface : public DrawingSurface
{
public:
    OffscreenSurface(int clientWidth = kPictureWidth, int clientHeight = kPictureHeight)
        : DrawingSurface(clientWidth, clientHeight)
    {
    }
    void setImageVisible(bool visible) override { m_visible = visible; }
    bool isImageVisible() const override { return m_visible; }
    void repaintNow() override { ++m_repaints; }
    int repaintCount() const { return m_repaints; }

private:
    bool m_visible = true;
    int m_repaints = 0;
};

} // namespace konchoida
