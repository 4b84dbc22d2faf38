// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"

#include "matherror.h"
#include "muldiv.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace konchoida {

void CommandScript::restart(const PlotState &state)
{
    m_start = state;
    m_steps.clear();
    m_totalTicks = 0;
    // Never reset, so the count tells two scripts apart even when their starts and steps are
    // equal.
    ++m_restarts;
    m_refusedTicks = false;
}

void CommandScript::addOk(const std::string &edit1, const std::string &edit2,
                          const std::string &edit3)
{
    // The tick count of 0 matters: replayScript runs the ticks of every step, whatever its kind.
    m_steps.push_back({ScriptStep::Ok, edit1, edit2, edit3, 0});
}

void CommandScript::addGraph()
{
    m_steps.push_back({ScriptStep::AddGraph, {}, {}, {}, 0});
}

bool CommandScript::addTicks(std::int64_t count)
{
    if (count <= 0)
        return true;
    // Never past the limit, so that neither sum below can overflow.
    if (count > kMaxScriptTicks - m_totalTicks) {
        // The flag stays set until the next restart, even if a smaller count still fits
        // afterwards: with one tick of room left, 2 are refused whole and 1 is then accepted.
        m_refusedTicks = true;
        return false;
    }
    m_totalTicks += count;
    // Only the last step is extended, so 3 ticks and then 2 become one step of 5, while ticks
    // after an OK open a new step and keep their place behind it.
    if (!m_steps.empty() && m_steps.back().kind == ScriptStep::Ticks) {
        m_steps.back().ticks += count;
        return true;
    }
    m_steps.push_back({ScriptStep::Ticks, {}, {}, {}, count});
    return true;
}

namespace {

// FNV-1a over 64 bits, fed field by field.
class Checksum
{
public:
    void bytes(const void *data, std::size_t size)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ p[i]) * 0x100000001B3u;
    }
    void number(std::uint64_t v)
    {
        // Shifting feeds the lowest byte first on any machine: 0x0102 goes in as 02, 01 and six
        // zeros.
        for (int i = 0; i < 8; ++i) {
            const unsigned char byte = static_cast<unsigned char>(v >> (8 * i));
            bytes(&byte, 1);
        }
    }
    void real(double v)
    {
        // The bit pattern counts, not the value: 0.0 and -0.0 compare equal but give different
        // sums.
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        number(bits);
    }
    void text(const std::string &s)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
        // "bc" differ.
        number(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325u;
};

} // namespace

std::uint64_t scriptChecksum(const CommandScript &script)
{
    Checksum sum;
    const PlotState &start = script.start();
    sum.real(start.t);
    sum.real(start.tMax);
    sum.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(start.a)));
    sum.real(start.b);
    // Every step feeds all five fields, used or not. Reordering them or renumbering
    // ScriptStep::Kind changes the checksum of existing scripts.
    for (const ScriptStep &step : script.steps()) {
        sum.number(static_cast<std::uint64_t>(step.kind));
        sum.text(step.edit1);
        sum.text(step.edit2);
        sum.text(step.edit3);
        sum.number(static_cast<std::uint64_t>(step.ticks));
    }
    return sum.value();
}

std::int64_t ticksShownByFrame(std::int64_t index, std::int64_t frames, std::int64_t totalTicks)
{
    // This also keeps the divisor below at 1 or more. With 5 frames and 10 ticks the frames show
    // 0, 2, 5, 7 and 10.
    if (frames <= 1 || index >= frames - 1)
        return totalTicks;
    // Most products fit 64 bits, where one division of them is exact; the rest needs 128.
    std::int64_t product;
    // A negative product takes the other path too, since / rounds toward zero and not down.
    if (!__builtin_mul_overflow(totalTicks, index, &product) && product >= 0)
        return product / (frames - 1);
    return floorMulAddDiv(totalTicks, index, 0, frames - 1);
}

ScriptRecorder::ScriptRecorder(const PlotState &start)
{
    m_script.restart(start);
}

void ScriptRecorder::commandStarting(Command command, const EntryTexts &texts)
{
    // Before it runs: whatever happens while it runs (ticks behind a message box) follows it.
    switch (command) {
    case Command::Ok:
        m_script.addOk(texts.edit1, texts.edit2, texts.edit3);
        break;
    case Command::AddGraph:
        m_script.addGraph();
        break;
    case Command::StartOver:
        break;
    }
}

void ScriptRecorder::commandFinished(Command command, const CommandOutcome &, const PlotState &,
                                     const PlotState &after)
{
    // The new script starts from the state left behind, so ticks counted while the command ran go
    // with the old one.
    if (command == Command::StartOver)
        m_script.restart(after);
}

void ScriptRecorder::tickStarting(const PlotState &before)
{
    m_counting = tracePhase(before) != TracePhase::Idle;
}

void ScriptRecorder::ticked(const TickOutcome &outcome, const PlotState &, const PlotState &)
{
    // Cleared before the tick is added, or ticksBegun would count it twice: with 7 in the script
    // it gives 8 during the tick and 8 after it.
    m_counting = false;
    // A session at the limit (millions of years of ticks) records no more.
    if (outcome.kind != TickOutcome::Idle)
        (void)m_script.addTicks(1);
}

FrameTaker::FrameTaker(RasterCanvas &canvas, std::int64_t frames, std::int64_t totalTicks,
                       FrameSink sink)
    : m_canvas(canvas), m_frames(frames < 1 ? 1 : frames), m_total(totalTicks),
      m_sink(std::move(sink))
{
    findNextDue();
}

void FrameTaker::findNextDue()
{
    // The maximum keeps emitDue on its short path, where a single comparison decides.
    m_nextDue = m_stopped || m_next >= m_frames ? std::numeric_limits<std::int64_t>::max()
                                                : ticksShownByFrame(m_next, m_frames, m_total);
}

bool FrameTaker::ticksComing(std::int64_t count)
{
    while (count > 0) {
        // Once this succeeds, m_nextDue lies beyond m_done, so each run is at least 1 and the loop
        // ends. With 3 frames over 10 ticks, a count of 10 hands over frames 0 and 1 in runs of 5;
        // frame 2 is then due but waits for the next call or finish.
        if (!emitDue())
            return false;
        // No frame falls due before the next is: the ticks up to it go by at once.
        const std::int64_t run = std::min(count, m_nextDue - m_done);
        m_done += run;
        count -= run;
    }
    return !m_stopped;
}

bool FrameTaker::handOver(bool atEnd)
{
    // A loop, because frames can share a tick count: 5 frames over 2 ticks fall due at 0, 0, 1, 1
    // and 2.
    while (!m_stopped && m_next < m_frames && (atEnd || m_nextDue <= m_done)) {
        Rect changed = m_canvas.takeDirtyRect();
        if (m_next == 0)
            changed = {0, 0, m_canvas.width(), m_canvas.height()};
        if (!m_sink(m_canvas, changed, m_next++))
            m_stopped = true;
        // Must follow the changes to m_next and m_stopped, from which the next due count is found.
        findNextDue();
    }
    return !m_stopped;
}

bool replayScript(const CommandScript &script, std::int64_t frames, const FrameSink &sink,
                  DrawingRecord *record, ReplayError *stopAtError, PlotObserver *observer,
                  const PictureSize &size)
{
    OffscreenSurface image(size.width, size.height);
    TextField edit1, edit2, edit3;
    NullInfoBox box;
    Plotter plotter(image, edit1, edit2, edit3, box);
    plotter.setState(script.start());
    RasterCanvas &canvas = image.canvas();
    canvas.setRecord(record);
    FrameTaker frameTaker(canvas, frames, script.totalTicks(), sink);
    if (observer)
        plotter.addObserver(observer);

    std::size_t graph = 0; // OK steps so far
    for (const ScriptStep &step : script.steps()) {
        try {
            switch (step.kind) {
            case ScriptStep::Ok:
                // Counted before the command runs, so an OK that is rejected or fails has its
                // number too.
                ++graph;
                edit1.setText(step.edit1);
                edit2.setText(step.edit2);
                edit3.setText(step.edit3);
                plotter.ok();
                break;
            case ScriptStep::AddGraph:
                plotter.addGraph();
                break;
            case ScriptStep::Ticks:
                break;
            }
        } catch (const EMathError &) {
            // The window reports it and goes on; what the command did so far stays.
        }
        for (std::int64_t k = 0; k < step.ticks; ++k) {
            // A stopped sink stops the replay before the tick.
            if (!frameTaker.tickComing(plotter.phase() != TracePhase::Idle))
                return false;
            try {
                plotter.tick();
            } catch (const EMathError &e) {
                if (stopAtError) {
                    *stopAtError = {graph, e.kind()};
                    // Returns without finish, so the frames still left are not handed over.
                    return false;
                }
                // A failing tick may have moved t before it failed; that stays too.
            }
        }
    }
    // Commands after the last tick have run by now, so the last frame shows them as well.
    return frameTaker.finish();
}

DrawingRecord recordScript(const CommandScript &script, const PictureSize &size)
{
    DrawingRecord record(size.width, size.height);
    // The single frame falls due only at the end, and neither this sink nor an error stops the
    // replay, so the result needs no test.
    replayScript(
        script, 1, [](const RasterCanvas &, const Rect &, std::int64_t) { return true; }, &record,
        nullptr, nullptr, size);
    return record;
}

} // namespace konchoida
