// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color.h"
#include "drawingrecord.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace konchoida {

// A pixel rectangle; right and bottom are exclusive.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect &) const = default;
};

// A 32-bit raster with a pen, a brush and a current position, drawing like a GDI canvas:
// lines of any signed 32-bit coordinates are clipped exactly to the raster.
//
// Rasterisation: the centre line runs from the current position to the target through one
// pixel per step of the major axis, the minor coordinate rounded to nearest with halves
// rounded up. A width-1 pen sets every pixel of it but the end pixel (so a zero-length line
// sets nothing). A width-2 pen sets the 2 x 2 block whose top-left corner is each pixel of the
// centre line, both ends included, so a zero-length line leaves a 2 x 2 dot. Wider pens draw
// like width 2 with a square of the pen's width.
class RasterCanvas
{
public:
    // Creates a raster of width x height pixels, entirely white, with a black width-1 pen and
    // a white brush at position (0, 0).
    RasterCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    Color penColor() const { return m_penColor; }
    void setPenColor(Color color) { m_penColor = color; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = width < 1 ? 1 : width; }
    Color brushColor() const { return m_brushColor; }
    void setBrushColor(Color color) { m_brushColor = color; }

    // Makes (x, y) the current position; draws nothing.
    void moveTo(std::int32_t x, std::int32_t y)
    {
        m_curX = x;
        m_curY = y;
    }
    // Draws with the pen from the current position to (x, y), which becomes current.
    void lineTo(std::int32_t x, std::int32_t y)
    {
        const std::int32_t x0 = m_curX;
        const std::int32_t y0 = m_curY;
        m_curX = x;
        m_curY = y;
        if (m_record) [[unlikely]]
            m_record->addLine(m_penColor, m_penWidth, {x0, y0}, {x, y});
        // Every pixel of the centre line lies in the box of its two ends, and the pen covers
        // [p, p + width) from each: a line whose widened box misses the raster draws nothing.
        // Most segments of a large curve lie far off the picture, so this test comes first.
        // The pen is at least 1 wide, so -pen does not overflow where max + pen would.
        const std::int32_t pen = m_penWidth;
        const std::int32_t left = std::min(x0, x);
        const std::int32_t right = std::max(x0, x);
        if (right <= -pen || left >= m_width)
            return;
        const std::int32_t top = std::min(y0, y);
        const std::int32_t bottom = std::max(y0, y);
        if (bottom <= -pen || top >= m_height)
            return;
        // The tracing's segments on the picture, the usual line there, need no clipping.
        if (pen == 2 && left >= 0 && top >= 0 && right < m_width - 1 && bottom < m_height - 1)
            drawInsideWidth2(x0, y0, x, y);
        else
            drawLine(x0, y0, x, y);
    }
    // Fills the rectangle with the brush, clipped to the raster.
    void fillRect(const Rect &rect);
    // Takes the pixels of `area` (clipped to both) from another raster of the same size, as
    // they stand there; marks them changed and records nothing.
    void copyFrom(const RasterCanvas &other, const Rect &area);

    std::int32_t currentX() const { return m_curX; }
    std::int32_t currentY() const { return m_curY; }

    // The colour of the pixel (x, y), without the alpha byte; (x, y) must lie inside.
    Color pixel(int x, int y) const
    {
        return m_pixels[static_cast<std::size_t>(y) * m_width + x] & 0xFFFFFF;
    }
    // Rows of 0xFFRRGGBB words, top row first, width() words a row.
    const std::uint32_t *bits() const { return m_pixels.data(); }

    // Records every later line and fill into `record` as well, or stops recording for null.
    // The record must be of the raster's size and outlive the attachment.
    void setRecord(CanvasRecorder *record) { m_record = record; }
    CanvasRecorder *record() const { return m_record; }

    // The bounding box of everything changed since the last takeDirtyRect().
    Rect dirtyRect() const { return m_dirty.isEmpty() ? Rect() : m_dirty; }
    // Returns the dirty rectangle and starts a new, empty one.
    Rect takeDirtyRect();

private:
    // Draws the line from (x0, y0) to (x, y) with the pen, clipped to the raster.
    void drawLine(std::int64_t x0, std::int64_t y0, std::int32_t x, std::int32_t y);
    // drawLine for a 2-pixel pen whose every block lies inside the raster.
    void drawInsideWidth2(std::int32_t x0, std::int32_t y0, std::int32_t x, std::int32_t y);
    // Adds a non-empty rectangle to the dirty rectangle.
    void markDirty(const Rect &rect);

    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
    Color m_penColor = clBlack;
    int m_penWidth = 1;
    Color m_brushColor = clWhite;
    std::int32_t m_curX = 0;
    std::int32_t m_curY = 0;
    // Empty as the inverted extreme box, so that adding a rectangle is a plain union.
    static constexpr Rect kNothingDirty{std::numeric_limits<int>::max(),
                                        std::numeric_limits<int>::max(),
                                        std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::min()};
    Rect m_dirty = kNothingDirty;
    CanvasRecorder *m_record = nullptr;
};

} // namespace konchoida
