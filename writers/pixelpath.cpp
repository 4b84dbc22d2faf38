// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pixelpath.h"

#include "linesteps.h"

namespace konchoida {

namespace {

// Calls visit(x, y) for each pixel of the centre line from `from` to `to` at which the raster
// sets a pen block that meets the picture.
template <class Visit>
void forEachVisibleStep(Vertex from, Vertex to, std::int64_t pen, std::int64_t width,
                        std::int64_t height, Visit visit)
{
    const LineSteps line = lineSteps(from.x, from.y, to.x, to.y, pen, width, height);
    for (std::int64_t i = line.first; i <= line.last; ++i) {
        const std::int64_t minor = line.minor0 + line.minorOffset(i);
        if (minor + pen <= 0 || minor >= line.minorSize)
            continue;
        const std::int64_t major = line.major0 + i * line.step;
        visit(line.xMajor ? major : minor, line.xMajor ? minor : major);
    }
}

// Gathers the visited pixels into subpaths: a run of equal steps moves the subpath's last
// point on, another step between neighbours adds a point, a jump starts a new subpath.
class PathBuilder
{
public:
    void add(std::int64_t x, std::int64_t y)
    {
        if (!m_paths.empty() && x == m_last.x && y == m_last.y)
            return;
        const std::int64_t dx = x - m_last.x;
        const std::int64_t dy = y - m_last.y;
        if (m_paths.empty() || dx < -1 || dx > 1 || dy < -1 || dy > 1) {
            m_paths.push_back({{x, y}});
            m_inRun = false;
        } else if (m_inRun && dx == m_runDx && dy == m_runDy) {
            m_paths.back().back() = {x, y};
        } else {
            m_paths.back().push_back({x, y});
            m_runDx = dx;
            m_runDy = dy;
            m_inRun = true;
        }
        m_last = {x, y};
    }

    std::vector<PixelSubpath> take() { return std::move(m_paths); }

private:
    std::vector<PixelSubpath> m_paths;
    PixelPoint m_last;
    bool m_inRun = false;
    std::int64_t m_runDx = 0;
    std::int64_t m_runDy = 0;
};

} // namespace

std::vector<PixelSubpath> polylinePixelPaths(const Polyline &line, int width, int height)
{
    PathBuilder path;
    for (std::size_t i = 1; i < line.vertices.size(); ++i)
        forEachVisibleStep(line.vertices[i - 1], line.vertices[i], line.penWidth, width, height,
                           [&](std::int64_t x, std::int64_t y) { path.add(x, y); });
    return path.take();
}

std::string blockCentre(std::int64_t v, std::int64_t pen)
{
    const std::int64_t twice = 2 * v + pen;
    const std::int64_t whole = (twice < 0 ? -twice : twice) / 2;
    return (twice < 0 ? "-" : "") + std::to_string(whole) + (twice % 2 != 0 ? ".5" : "");
}

} // namespace konchoida
