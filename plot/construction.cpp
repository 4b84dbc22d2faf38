// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "construction.h"

#include "matherror.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace konchoida {
namespace {

// Half the size of the open marks around Q and P, and of the filled one at the pole.
constexpr std::int64_t kQMark = 3;
constexpr std::int64_t kPMark = 4;
constexpr std::int64_t kPoleMark = 2;

// A coordinate truncated toward zero as the curve's are, or none beyond the 64-bit range.
std::optional<std::int64_t> truncated(double v)
{
    // 2^63 is exact as a double; a NaN fails both tests.
    if (!(v >= -0x1p63 && v < 0x1p63))
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

Rect united(const Rect &x, const Rect &y)
{
    if (x.isEmpty())
        return y;
    if (y.isEmpty())
        return x;
    return {std::min(x.left, y.left), std::min(x.top, y.top), std::max(x.right, y.right),
            std::max(x.bottom, y.bottom)};
}

// Whether a mark of half size r around p can touch the canvas; one that cannot is left out,
// and so are its corners, which would wrap around in 32 bits.
bool markReaches(const RasterCanvas &canvas, Pixel p, std::int64_t r)
{
    return p.x + r >= 0 && p.x - r < canvas.width() && p.y + r >= 0 && p.y - r < canvas.height();
}

void openMark(RasterCanvas &canvas, Pixel p, std::int64_t r, Color color)
{
    if (!markReaches(canvas, p, r))
        return;
    const auto x0 = static_cast<std::int32_t>(p.x - r);
    const auto x1 = static_cast<std::int32_t>(p.x + r);
    const auto y0 = static_cast<std::int32_t>(p.y - r);
    const auto y1 = static_cast<std::int32_t>(p.y + r);
    canvas.setPenColor(color);
    canvas.setPenWidth(1);
    canvas.moveTo(x0, y0);
    canvas.lineTo(x1, y0);
    canvas.lineTo(x1, y1);
    canvas.lineTo(x0, y1);
    canvas.lineTo(x0, y0);
}

} // namespace

std::optional<ConstructionFigure> constructionFigure(double t, std::int32_t a, double b,
                                                     std::int32_t centreX, std::int32_t centreY)
{
    ConstructionFigure figure;
    figure.pole = curvepoint::pixelFor(0, 0, centreX, centreY);
    const std::optional<std::int64_t> qx = truncated(t);
    const std::optional<std::int64_t> qy = truncated(b);
    if (!qx || !qy)
        return std::nullopt;
    figure.q = curvepoint::pixelFor(*qx, *qy, centreX, centreY);
    // P is the curve's own pixel: the same evaluation, the same mapping.
    if (!curvePixelUncheckedAs<Extended>(t, a, b, centreX, centreY, figure.p)) {
        try {
            figure.p = curvePixelCheckedAs<Extended>(t, a, b, centreX, centreY);
        } catch (const EMathError &) {
            return std::nullopt;
        }
    }
    return figure;
}

std::optional<ConstructionFigure> constructionFigure(const PlotState &state, int width,
                                                     int height)
{
    return constructionFigure(state.t, state.a, state.b, width / 2, height / 2);
}

void drawConstruction(RasterCanvas &canvas, const ConstructionFigure &figure)
{
    // The line y = b from the left edge to the right one.
    canvas.setPenWidth(1);
    canvas.setPenColor(clConstructionLine);
    canvas.moveTo(0, figure.q.y);
    canvas.lineTo(canvas.width(), figure.q.y);
    openMark(canvas, figure.q, kQMark, clConstructionLine);
    openMark(canvas, figure.p, kPMark, clConstructionPoint);
    // The rod through the pole, Q and P, in whatever order they lie on it: from each of Q and
    // P to the pole, so that both ends are drawn and P's pixel is the rod's tip.
    canvas.setPenColor(clConstructionRod);
    canvas.moveTo(figure.q.x, figure.q.y);
    canvas.lineTo(figure.pole.x, figure.pole.y);
    canvas.moveTo(figure.p.x, figure.p.y);
    canvas.lineTo(figure.pole.x, figure.pole.y);
    // The pole last: the pivot stays in sight when Q or P come close to it.
    if (markReaches(canvas, figure.pole, kPoleMark)) {
        canvas.setBrushColor(clConstructionRod);
        canvas.fillRect({figure.pole.x - static_cast<int>(kPoleMark),
                         figure.pole.y - static_cast<int>(kPoleMark),
                         figure.pole.x + static_cast<int>(kPoleMark) + 1,
                         figure.pole.y + static_cast<int>(kPoleMark) + 1});
    }
}

void recordConstruction(DrawingRecord &record, const ConstructionFigure &figure)
{
    RasterCanvas scratch(record.width(), record.height());
    scratch.setRecord(&record);
    drawConstruction(scratch, figure);
}

std::optional<ConstructionFigure> ConstructionTracker::figure(int width, int height) const
{
    if (!m_position)
        return std::nullopt;
    return constructionFigure(*m_position, width, height);
}

void ConstructionTracker::setPosition(const std::optional<PlotState> &position)
{
    m_position = position;
    ++m_changes;
}

void ConstructionTracker::follow(const PlotState &state)
{
    if (tracePhase(state) == TracePhase::Idle || m_position == state)
        return;
    m_position = state;
    ++m_changes;
}

void ConstructionTracker::commandFinished(Command command, const CommandOutcome &,
                                          const PlotState &, const PlotState &after)
{
    if (command == Command::StartOver) {
        if (m_position) {
            m_position.reset();
            ++m_changes;
        }
        return;
    }
    follow(after);
}

void ConstructionTracker::ticked(const TickOutcome &, const PlotState &, const PlotState &after)
{
    follow(after);
}

ConstructionView::ConstructionView(int width, int height) : m_canvas(width, height) {}

Rect ConstructionView::update(const RasterCanvas &picture, const Rect &pictureChanged,
                              const std::optional<ConstructionFigure> &figure)
{
    const Rect whole{0, 0, m_canvas.width(), m_canvas.height()};
    m_canvas.takeDirtyRect();
    m_canvas.copyFrom(picture, m_fresh ? whole : united(pictureChanged, m_figureArea));
    m_fresh = false;
    const Rect restored = m_canvas.takeDirtyRect();
    if (figure)
        drawConstruction(m_canvas, *figure);
    m_figureArea = m_canvas.takeDirtyRect();
    return united(restored, m_figureArea);
}

ConstructionFrames::ConstructionFrames(const ConstructionTracker &tracker, FrameSink sink)
    : m_tracker(tracker), m_sink(std::move(sink))
{
}

FrameSink ConstructionFrames::sink()
{
    return [this](const RasterCanvas &picture, const Rect &changed, std::int64_t index) {
        if (!m_view)
            m_view.emplace(picture.width(), picture.height());
        const Rect shown =
            m_view->update(picture, changed, m_tracker.figure(picture.width(), picture.height()));
        return m_sink(m_view->canvas(), index == 0 ? changed : shown, index);
    };
}

} // namespace konchoida
