// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawingrecord.h"

#include "rastercanvas.h"

namespace konchoida {

void DrawingRecord::addLine(Color color, int penWidth, Vertex from, Vertex to)
{
    if (!m_items.empty()) {
        if (auto *last = std::get_if<Polyline>(&m_items.back()); last && last->color == color &&
                                                                 last->penWidth == penWidth &&
                                                                 last->vertices.back() == from) {
            // A repeated vertex adds nothing to a polyline that already has a segment.
            if (!(to == from && last->vertices.size() > 1))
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
