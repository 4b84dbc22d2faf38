// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "matherror.h"
#include "plotobserver.h"
#include "plotter.h"
#include "rastercanvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace konchoida {

// One thing the user or the timer did to the picture.
struct ScriptStep
{
    enum Kind {
        Ok,       // OK pressed with these three entry texts, accepted or not
        AddGraph, // "Přidat další graf"
        Ticks,    // this many timer ticks in a row
    };
    Kind kind = Ok;
    std::string edit1, edit2, edit3;
    std::int64_t ticks = 0;
    bool operator==(const ScriptStep &) const = default;
};

// The most ticks a script holds: 2^53, exact as a double (the progress of a replay is a
// fraction of them) and ten milliseconds each far within 64 bits; at the window's hundred ticks a
// second, nearly three million years.
constexpr std::int64_t kMaxScriptTicks = std::int64_t{1} << 53;

// What happened to the picture since it was last white: the plot state at that moment and
// every step since. The core is deterministic, so replaying the steps draws the same picture.
class CommandScript
{
public:
    // Starts a new script on a white picture, from this plot state.
    void restart(const PlotState &state);
    void addOk(const std::string &edit1, const std::string &edit2, const std::string &edit3);
    void addGraph();
    // Counts one more tick; consecutive ticks share one step. Refuses (false, nothing added) a
    // count that takes the total beyond kMaxScriptTicks; a count below 1 adds nothing.
    bool addTicks(std::int64_t count = 1);

    const PlotState &start() const { return m_start; }
    const std::vector<ScriptStep> &steps() const { return m_steps; }
    // The number of ticks in all steps together.
    std::int64_t totalTicks() const { return m_totalTicks; }
    // How many times it started anew, and whether ticks were refused since it last did.
    std::uint64_t restarts() const { return m_restarts; }
    bool refusedTicks() const { return m_refusedTicks; }

private:
    PlotState m_start;
    std::vector<ScriptStep> m_steps;
    std::int64_t m_totalTicks = 0;
    std::uint64_t m_restarts = 0;
    bool m_refusedTicks = false;
};

// A checksum of the script's start and steps: what a log drawn along it names it by.
std::uint64_t scriptChecksum(const CommandScript &script);

// Keeps the session's script as the plotter it observes goes through it: a start over begins a
// new script from the state it leaves, OK is recorded with its texts before it runs, and a tick
// counts when its state traces or is finished, whether or not it fails: exactly the ticks that
// can change the picture or raise an error, so that a replay does the same.
class ScriptRecorder : public PlotObserver
{
public:
    explicit ScriptRecorder(const PlotState &start = {});

    const CommandScript &script() const { return m_script; }
    // The counted ticks begun: those of the script and the one under way, if it counts. What a
    // tick draws is drawn after that many, as a FrameTaker counts them.
    std::int64_t ticksBegun() const { return m_script.totalTicks() + (m_counting ? 1 : 0); }

    void commandStarting(Command command, const EntryTexts &texts) override;
    void commandFinished(Command command, const CommandOutcome &outcome, const PlotState &before,
                         const PlotState &after) override;
    void tickStarting(const PlotState &before) override;
    void ticked(const TickOutcome &outcome, const PlotState &before,
                const PlotState &after) override;

private:
    CommandScript m_script;
    bool m_counting = false; // a tick that counts is under way
};

// Called with the picture as frame `index` shows it and the area changed since the previous
// frame (all of it for the first); returns false to stop the replay.
using FrameSink =
    std::function<bool(const RasterCanvas &canvas, const Rect &changed, std::int64_t index)>;

// The total tick count that frame `index` of `frames` shows: evenly spread from none (the
// first frame) to all of them (the last); a single frame shows the end.
std::int64_t ticksShownByFrame(std::int64_t index, std::int64_t frames, std::int64_t totalTicks);

// Takes the frames of an animation from a plotter's canvas while the caller runs `totalTicks`
// counted ticks (counted as ScriptRecorder counts them: those whose state traces or is
// finished): frame k shows the picture after ticksShownByFrame(k) of them and every command
// before the next tick. The caller tells it of each tick, so that the plotter traces with
// nobody observing it, at the pace of a still picture.
class FrameTaker
{
public:
    FrameTaker(RasterCanvas &canvas, std::int64_t frames, std::int64_t totalTicks, FrameSink sink);

    // Before a tick: hands over every frame due and counts the tick if `counted`; false once
    // the sink has stopped. It only compares until a frame falls due.
    bool tickComing(bool counted)
    {
        const bool goesOn = emitDue();
        m_done += counted ? 1 : 0;
        return goesOn;
    }
    // Before `count` counted ticks in a row that draw nothing: the same as as many calls of
    // tickComing(true), at the cost of the frames they hand over.
    bool ticksComing(std::int64_t count);
    // Hands over every frame due before the next tick; false once the sink has stopped.
    bool emitDue()
    {
        if (m_nextDue > m_done) [[likely]]
            return !m_stopped;
        return handOver(false);
    }
    // Hands over the frames left, which show the picture as it is now.
    bool finish() { return handOver(true); }
    bool stopped() const { return m_stopped; }

private:
    bool handOver(bool atEnd);
    void findNextDue();

    RasterCanvas &m_canvas;
    std::int64_t m_frames;
    std::int64_t m_total;
    FrameSink m_sink;
    std::int64_t m_next = 0; // the next frame to hand over
    // The ticks counted before it falls due, found once a frame: a frame past the last or a
    // stopped sink never falls due.
    std::int64_t m_nextDue = 0;
    std::int64_t m_done = 0; // ticks counted so far
    bool m_stopped = false;
};

// An arithmetic error that ended a replay: the graph it came in (the OK steps counted from 1)
// and which error it was.
struct ReplayError
{
    std::size_t graph = 0;
    MathError error = MathError::InvalidOp;
};

// Replays the script headlessly on a picture of `size` and hands `frames` snapshots to the sink:
// frame k shows the picture after ticksShownByFrame(k) ticks and every command before the next
// tick. Errors of the arithmetic are taken as the window takes them: the step ends there and
// the replay goes on. When `record` is given (of the picture's size), the replay also records
// what it draws there as vectors. When `stopAtError` is given, an error of a tick ends the
// replay instead and is described there. Returns false when the sink or an error stopped it.
// `observer`, when given, hears the replay's plotter before the frames are taken.
bool replayScript(const CommandScript &script, std::int64_t frames, const FrameSink &sink,
                  DrawingRecord *record = nullptr, ReplayError *stopAtError = nullptr,
                  PlotObserver *observer = nullptr, const PictureSize &size = {});

// The picture of `size` the script draws, as vectors: what a vector file of the session holds.
DrawingRecord recordScript(const CommandScript &script, const PictureSize &size = {});

} // namespace konchoida
