// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotter.h"
#include "rastercanvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace konchoida {

// One thing the user or the timer did to the picture.
struct SessionStep
{
    enum Kind {
        Ok,       // OK pressed with these three entry texts, accepted or not
        AddGraph, // "Přidat další graf"
        Ticks,    // this many timer ticks in a row
    };
    Kind kind = Ok;
    std::string edit1, edit2, edit3;
    std::int64_t ticks = 0;
    bool operator==(const SessionStep &) const = default;
};

// What happened to the picture since it was last white: the plot state at that moment and
// every step since. The core is deterministic, so replaying the steps draws the same picture.
class SessionScript
{
public:
    // Starts a new script on a white picture, from this plot state.
    void restart(const PlotState &state);
    void addOk(const std::string &edit1, const std::string &edit2, const std::string &edit3);
    void addGraph();
    // Counts one more tick; consecutive ticks share one step.
    void addTicks(std::int64_t count = 1);

    const PlotState &start() const { return m_start; }
    const std::vector<SessionStep> &steps() const { return m_steps; }
    // The number of ticks in all steps together.
    std::int64_t totalTicks() const { return m_totalTicks; }

private:
    PlotState m_start;
    std::vector<SessionStep> m_steps;
    std::int64_t m_totalTicks = 0;
};

// Called with the picture as frame `index` shows it and the area changed since the previous
// frame (all of it for the first); returns false to stop the replay.
using FrameSink =
    std::function<bool(const RasterCanvas &canvas, const Rect &changed, std::int64_t index)>;

// The total tick count that frame `index` of `frames` shows: evenly spread from none (the
// first frame) to all of them (the last); a single frame shows the end.
std::int64_t ticksShownByFrame(std::int64_t index, std::int64_t frames, std::int64_t totalTicks);

// An arithmetic error that ended a replay: the graph it came in (the OK steps counted from 1)
// and the error's text.
struct ReplayError
{
    std::size_t graph = 0;
    std::string text;
};

// Replays the script headlessly on a 545 x 593 picture and hands `frames` snapshots to the sink:
// frame k shows the picture after ticksShownByFrame(k) ticks and every command before the next
// tick. Errors of the arithmetic are taken as the window takes them: the step ends there and
// the replay goes on. When `record` is given (of the picture's size), the replay also records
// what it draws there as vectors. When `stopAtError` is given, an error of a tick ends the
// replay instead and is described there. Returns false when the sink or an error stopped it.
bool replaySession(const SessionScript &script, std::int64_t frames, const FrameSink &sink,
                   DrawingRecord *record = nullptr, ReplayError *stopAtError = nullptr);

} // namespace konchoida
