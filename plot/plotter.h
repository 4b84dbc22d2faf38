// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvepoint.h"
#include "entryfield.h"
#include "infobox.h"
#include "messages.h"
#include "plotobserver.h"
#include "surfaces.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace konchoida {

// The state shared by the tick and the commands; all zero at start.
struct PlotState
{
    double t = 0.0;    // parameter of the point the next segment starts from
    double tMax = 0.0; // upper bound of t
    std::int32_t a = 0;
    double b = 0.0;
    bool operator==(const PlotState &) const = default;
};

// What a tick does in a given state.
enum class TracePhase {
    Idle,     // tMax <= 0 or b == 0: nothing
    Tracing,  // draws one segment and advances t
    Finished, // moves to the last point and draws nothing
};

// The phase a tick would find in this state.
inline TracePhase tracePhase(const PlotState &state)
{
    // Negative zero compares equal to zero, so -0 stops tracing as well. b is zero when all its
    // bits but the sign are: an integer test, which keeps b in memory for the arithmetic.
    // (memcpy rather than std::bit_cast, which the web build's library lacks.)
    std::uint64_t bBits;
    std::memcpy(&bBits, &state.b, sizeof bBits);
    if (!(state.tMax > 0) || (bBits << 1) == 0)
        return TracePhase::Idle;
    return state.t < state.tMax ? TracePhase::Tracing : TracePhase::Finished;
}

// The pixel of the curve point for t under the stored a and b, at 10 curve units per pixel
// around (centreX, centreY). Raises EInvalidOp when a coordinate cannot be truncated.
Pixel CurvePixel(double t, const PlotState &state, std::int32_t centreX, std::int32_t centreY);

// The window's pace: a tick every 10 ms, so the recommended curve grows in about 20 s. Every
// front end and the animations' default length keep to it.
inline constexpr int kTickMilliseconds = 10;

// The curve plotter: the tick and the three commands, written against the picture, the three
// entry fields and the information box. Arithmetic errors propagate as EMathError, after the
// observers have heard of them.
class Plotter
{
public:
    Plotter(DrawingSurface &image, EntryField &edit1, EntryField &edit2, EntryField &edit3,
            InfoBox &infoBox);

    // One timer tick: draws the next segment of the curve while the state allows it.
    void tick();
    // OK: reads, stores and checks the three entries; on success shows the picture with axes.
    // Tells which entry it rejected, if any, beside the message in the information box.
    RejectedEntry ok();
    // Start over: stops tracing, wipes and hides the picture, empties all three fields.
    void startOver();
    // Add another graph: stops tracing and empties the fields of a and b.
    void addGraph();

    // Observers hear of every command and tick from now on, in the order they were added. The
    // plotter does not own them; remove one before it goes.
    void addObserver(PlotObserver *observer);
    void removeObserver(PlotObserver *observer);

    const PlotState &state() const { return m_state; }
    // Puts the plot state in place, as a replay's start; observers hear nothing of it.
    void setState(const PlotState &state) { m_state = state; }
    TracePhase phase() const { return tracePhase(m_state); }

private:
    void traceStep();
    void observedTick();
    RejectedEntry readEntries();
    bool curveGoesOn() const;
    template <class Body> RejectedEntry observedCommand(Command command, Body body);
    RejectedEntry reject(RejectedEntry entry);
    void drawAxes();

    std::vector<PlotObserver *> m_observers;
    // Where the last segment drawn under observation ended: a segment or command that leaves
    // the state there goes on with the same curve.
    PlotState m_lastSegmentEnd;

    PlotState m_state;
    DrawingSurface &m_image;
    EntryField &m_edit1;
    EntryField &m_edit2;
    EntryField &m_edit3;
    InfoBox &m_infoBox;
};

} // namespace konchoida
