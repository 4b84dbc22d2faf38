// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawingrecord.h"

#include "rastercanvas.h"

namespace konchoida {

namespace {

// Which sides of the page a vertex lies beyond, far enough that no pen of this width drawn
// from it reaches the page: one bit a side.
unsigned sidesBeyond(Vertex v, int penWidth, int width, int height)
{
    const std::int64_t margin = std::int64_t{penWidth} + 2;
    return (v.x < -margin ? 1u : 0u) | (v.x > width + margin ? 2u : 0u) |
           (v.y < -margin ? 4u : 0u) | (v.y > height + margin ? 8u : 0u);
}

} // namespace

void DrawingRecord::addLine(Color color, int penWidth, Vertex from, Vertex to)
{
    if (!m_items.empty()) {
        if (auto *last = std::get_if<Polyline>(&m_items.back()); last && last->color == color &&
                                                                 last->penWidth == penWidth &&
                                                                 last->vertices.back() == from) {
            // A repeated vertex adds nothing to a polyline that already has a segment.
            if (to == from && last->vertices.size() > 1)
                return;
            // Three vertices beyond the same side of the page: the lines between them stay
            // there whichever way they run, so the middle one is dropped. A curve far off the
            // page thus keeps a few vertices, not one a tick.
            const std::size_t n = last->vertices.size();
            if (n > 1 && (sidesBeyond(last->vertices[n - 2], penWidth, m_width, m_height) &
                          sidesBeyond(from, penWidth, m_width, m_height) &
                          sidesBeyond(to, penWidth, m_width, m_height)) != 0) {
                last->vertices.back() = to;
                return;
            }
            last->vertices.push_back(to);
            return;
        }
    }
    m_items.emplace_back(Polyline{color, penWidth, {from, to}});
}

void DrawingRecord::addFill(const Rect &clipped, Color color)
{
    if (clipped.left <= 0 && clipped.top <= 0 && clipped.right >= m_width &&
        clipped.bottom >= m_height) {
        reset(color);
        return;
    }
    m_items.emplace_back(
        FilledRect{clipped.left, clipped.top, clipped.right, clipped.bottom, color});
}

void DrawingRecord::reset(Color ground)
{
    m_ground = ground;
    m_items.clear();
}

} // namespace konchoida
