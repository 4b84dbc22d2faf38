// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace konchoida {

struct Rect;

// A vertex of a drawn line, in the raster's pixel coordinates (any signed 32-bit value).
struct Vertex
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Vertex &) const = default;
};

// Connected lines drawn with one pen: each vertex is a pixel of the centre line, where the
// pen's square block has its top-left corner.
struct Polyline
{
    Color color = 0;
    int penWidth = 1;
    std::vector<Vertex> vertices;
    bool operator==(const Polyline &) const = default;
};

// A rectangle filled with the brush, already clipped to the raster.
struct FilledRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    Color color = 0;
    bool operator==(const FilledRect &) const = default;
};

using DrawnItem = std::variant<Polyline, FilledRect>;

// Hears every line and fill a canvas draws, as it draws them: the vector record of a picture,
// or the page's log of its frames.
class CanvasRecorder
{
public:
    CanvasRecorder() = default;
    CanvasRecorder(const CanvasRecorder &) = default;
    CanvasRecorder &operator=(const CanvasRecorder &) = default;
    virtual ~CanvasRecorder() = default;
    // A line with this pen, whether or not it reaches the raster.
    virtual void addLine(Color color, int penWidth, Vertex from, Vertex to) = 0;
    // A filled rectangle, already clipped to the raster and not empty.
    virtual void addFill(const Rect &clipped, Color color) = 0;
};

// What a canvas has drawn, as vectors beside the raster: the ground colour and the items in
// the order they were drawn. A canvas fills it only while it is attached, so a picture that
// nobody exports pays nothing for it.
class DrawingRecord final : public CanvasRecorder
{
public:
    explicit DrawingRecord(int width, int height) : m_width(width), m_height(height) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour the whole picture had before the first item.
    Color ground() const { return m_ground; }
    const std::vector<DrawnItem> &items() const { return m_items; }

    // A line from one vertex to the next; it continues the last polyline when that ends where
    // this line starts, with the same pen.
    void addLine(Color color, int penWidth, Vertex from, Vertex to) override;
    // A filled rectangle, clipped to the raster; one that covers it all starts the record anew.
    void addFill(const Rect &clipped, Color color) override;
    // Forgets every item and starts over on this ground.
    void reset(Color ground);

private:
    int m_width;
    int m_height;
    Color m_ground = clWhite;
    std::vector<DrawnItem> m_items;
};

} // namespace konchoida
