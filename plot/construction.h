// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commandscript.h"
#include "curvepoint.h"
#include "drawingrecord.h"
#include "plotobserver.h"
#include "plotter.h"
#include "rastercanvas.h"

#include <cstdint>
#include <optional>

// Nicomedes' construction of the curve point for t, laid over the picture: the pole (the
// origin), the line y = b, and the rod from the pole through Q = (t, b) on the line to the
// curve point P = Q + a·Q/|Q|, which is the point the curve has for t. Every point goes through
// the curve's own pixel mapping, so P is the curve's pixel for t, and its lines are clipped as
// the curve's are. It is drawn over the picture, never into its raster.
namespace konchoida {

struct ConstructionFigure
{
    Pixel pole; // the origin, the picture's centre
    Pixel q;    // Q = (t, b); its row is that of the line y = b
    Pixel p;    // the curve point for t, exactly the curve's pixel
    bool operator==(const ConstructionFigure &) const = default;
};

// The figure for t under a and b around (centreX, centreY); none when a point of it has no
// pixel (the curve point raises an error there, or Q lies beyond the 64-bit range).
std::optional<ConstructionFigure> constructionFigure(double t, std::int32_t a, double b,
                                                     std::int32_t centreX, std::int32_t centreY);
// The figure for the state's t, a and b on a picture of width x height.
std::optional<ConstructionFigure> constructionFigure(const PlotState &state, int width,
                                                     int height);

// Draws the figure on the canvas: the line y = b across it, open marks around Q and P, the rod
// from Q and from P to the pole over them and, over all, a filled mark at the pole. The canvas's pen and brush are
// left as the figure set them; a record attached to the canvas gets the figure too.
void drawConstruction(RasterCanvas &canvas, const ConstructionFigure &figure);
// Adds the figure to a record as vectors, as a canvas of the record's size would draw it.
void recordConstruction(DrawingRecord &record, const ConstructionFigure &figure);

// Where the construction stands, followed from the plotter's events: at the point of the
// state's t while the state traces or is finished (the segment drawn last ends there, or the
// next curve starts there after OK), where it was while the state is idle (after "Přidat
// další graf" it stays on the curve drawn last), and nowhere after a start over until a
// state traces again.
class ConstructionTracker : public PlotObserver
{
public:
    // The state whose t, a and b the construction shows; none: it is hidden.
    const std::optional<PlotState> &position() const { return m_position; }
    // The figure of that position on a picture of width x height.
    std::optional<ConstructionFigure> figure(int width, int height) const;
    // Counts the changes of position, so that a front end redraws only after one.
    std::uint64_t changes() const { return m_changes; }
    // Starts from this position, as a replay's start does.
    void setPosition(const std::optional<PlotState> &position);

    void commandFinished(Command command, const CommandOutcome &outcome, const PlotState &before,
                         const PlotState &after) override;
    void ticked(const TickOutcome &outcome, const PlotState &before,
                const PlotState &after) override;

private:
    void follow(const PlotState &state);

    std::optional<PlotState> m_position;
    std::uint64_t m_changes = 0;
};

// The picture with the construction laid over it, in a raster of its own: what a front end
// shows while the construction is on. Only the areas that changed are copied and drawn again.
class ConstructionView
{
public:
    ConstructionView(int width, int height);

    // Brings the view up to the picture and the figure: `pictureChanged` bounds what changed in
    // the picture since the last update (the first update takes all of it). Returns the area of
    // the view that changed.
    Rect update(const RasterCanvas &picture, const Rect &pictureChanged,
                const std::optional<ConstructionFigure> &figure);
    const RasterCanvas &canvas() const { return m_canvas; }

private:
    RasterCanvas m_canvas;
    Rect m_figureArea; // where the figure drawn last lies
    bool m_fresh = true;
};

// Hands an animation's frames on with the construction laid over each, where the tracker
// stands at the frame's time: the tracker must hear the plotter whose picture the frames show.
class ConstructionFrames
{
public:
    ConstructionFrames(const ConstructionTracker &tracker, FrameSink sink);
    // The sink that takes the picture's frames.
    FrameSink sink();

private:
    const ConstructionTracker &m_tracker;
    FrameSink m_sink;
    std::optional<ConstructionView> m_view;
};

} // namespace konchoida
