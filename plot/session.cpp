// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session.h"

#include "matherror.h"

namespace konchoida {

void SessionScript::restart(const PlotState &state)
{
    m_start = state;
    m_steps.clear();
    m_totalTicks = 0;
}

void SessionScript::addOk(const std::string &edit1, const std::string &edit2,
                          const std::string &edit3)
{
    m_steps.push_back({SessionStep::Ok, edit1, edit2, edit3, 0});
}

void SessionScript::addGraph()
{
    m_steps.push_back({SessionStep::AddGraph, {}, {}, {}, 0});
}

void SessionScript::addTicks(std::int64_t count)
{
    if (count <= 0)
        return;
    m_totalTicks += count;
    if (!m_steps.empty() && m_steps.back().kind == SessionStep::Ticks) {
        m_steps.back().ticks += count;
        return;
    }
    m_steps.push_back({SessionStep::Ticks, {}, {}, {}, count});
}

std::int64_t ticksShownByFrame(std::int64_t index, std::int64_t frames, std::int64_t totalTicks)
{
    if (frames <= 1 || index >= frames - 1)
        return totalTicks;
    // Wide enough for any tick count times any frame count.
    __extension__ typedef __int128 Wide;
    return static_cast<std::int64_t>(Wide{totalTicks} * index / (frames - 1));
}

bool replaySession(const SessionScript &script, std::int64_t frames, const FrameSink &sink,
                   DrawingRecord *record, ReplayError *stopAtError)
{
    OffscreenSurface image;
    TextField edit1, edit2, edit3;
    NullInfoBox box;
    Plotter plotter(image, edit1, edit2, edit3, box);
    plotter.state() = script.start();
    RasterCanvas &canvas = image.canvas();
    canvas.setRecord(record);
    const std::int64_t total = script.totalTicks();
    if (frames < 1)
        frames = 1;

    std::int64_t next = 0; // the next frame to hand over
    std::int64_t done = 0; // ticks replayed so far
    bool first = true;
    std::size_t graph = 0; // OK steps so far
    // Hands over every frame that shows exactly the ticks done so far.
    const auto emitFrames = [&](bool atEnd) {
        while (next < frames && (atEnd || ticksShownByFrame(next, frames, total) <= done)) {
            Rect changed = canvas.takeDirtyRect();
            if (first)
                changed = {0, 0, canvas.width(), canvas.height()};
            first = false;
            if (!sink(canvas, changed, next++))
                return false;
        }
        return true;
    };

    for (const SessionStep &step : script.steps()) {
        try {
            switch (step.kind) {
            case SessionStep::Ok:
                ++graph;
                edit1.setText(step.edit1);
                edit2.setText(step.edit2);
                edit3.setText(step.edit3);
                plotter.Button1Click();
                break;
            case SessionStep::AddGraph:
                plotter.Button4Click();
                break;
            case SessionStep::Ticks:
                break;
            }
        } catch (const EMathError &) {
            // The window reports it and goes on; what the command did so far stays.
        }
        for (std::int64_t k = 0; k < step.ticks; ++k) {
            if (!emitFrames(false))
                return false;
            try {
                plotter.Timer1Timer();
            } catch (const EMathError &e) {
                if (stopAtError) {
                    *stopAtError = {graph, e.what()};
                    return false;
                }
                // A failing tick may have moved t before it failed; that stays too.
            }
            ++done;
        }
    }
    return emitFrames(true);
}

} // namespace konchoida
