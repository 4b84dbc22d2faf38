// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotter.h"

#include "curvepoint.h"
#include "extended.h"
#include "matherror.h"
#include "parse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace konchoida {

bool curvePixelUnchecked(double t, const PlotState &state, std::int32_t centreX,
                         std::int32_t centreY, Pixel &pixel)
{
    return curvePixelUncheckedAs<Extended>(t, state.a, state.b, centreX, centreY, pixel);
}

Pixel curvePixelChecked(double t, const PlotState &state, std::int32_t centreX,
                        std::int32_t centreY)
{
    return curvePixelCheckedAs<Extended>(t, state.a, state.b, centreX, centreY);
}

Pixel CurvePixel(double t, const PlotState &state, std::int32_t centreX, std::int32_t centreY)
{
    return curvePixelAs<Extended>(t, state.a, state.b, centreX, centreY);
}

Plotter::Plotter(DrawingSurface &image, EntryField &edit1, EntryField &edit2, EntryField &edit3,
                 InfoBox &infoBox)
    : m_image(image), m_edit1(edit1), m_edit2(edit2), m_edit3(edit3), m_infoBox(infoBox)
{
}

void Plotter::addObserver(PlotObserver *observer)
{
    m_observers.push_back(observer);
}

void Plotter::removeObserver(PlotObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

bool Plotter::curveGoesOn() const
{
    // Bitwise alike, so that -0 and 0 count as a change, as the arithmetic sees one.
    const auto same = [](const auto &x, const auto &y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    return same(m_state.t, m_lastSegmentEnd.t) && same(m_state.tMax, m_lastSegmentEnd.tMax) &&
           m_state.a == m_lastSegmentEnd.a && same(m_state.b, m_lastSegmentEnd.b);
}

// Inlined into the tick, which the tool runs millions of times.
[[gnu::always_inline]] inline void Plotter::traceStep()
{
    if (phase() == TracePhase::Idle)
        return;
    RasterCanvas &canvas = m_image.canvas();
    canvas.setPenColor(clBlack);
    canvas.setPenWidth(2);
    const std::int32_t centreX = m_image.clientWidth() / 2;
    const std::int32_t centreY = m_image.clientHeight() / 2;

    const Pixel from = curvePixelAs<Extended>(m_state.t, m_state.a, m_state.b, centreX, centreY);
    canvas.moveTo(from.x, from.y);
    if (!(m_state.t < m_state.tMax))
        return;
    m_state.t = nextTAs<Extended>(m_state.t); // an overflow leaves t as it was
    const Pixel to = curvePixelAs<Extended>(m_state.t, m_state.a, m_state.b, centreX, centreY);
    canvas.lineTo(to.x, to.y);
}

void Plotter::tick()
{
    // The tool ticks millions of times with nobody listening: that tick stays lean.
    if (!m_observers.empty()) [[unlikely]] {
        observedTick();
        return;
    }
    traceStep();
}

[[gnu::noinline]] void Plotter::observedTick()
{
    const PlotState before = m_state;
    for (PlotObserver *observer : m_observers)
        observer->tickStarting(before);
    TickOutcome outcome;
    switch (phase()) {
    case TracePhase::Idle:
        outcome.kind = TickOutcome::Idle;
        break;
    case TracePhase::Tracing:
        outcome.kind = TickOutcome::Drew;
        outcome.curveGoesOn = curveGoesOn();
        break;
    case TracePhase::Finished:
        outcome.kind = TickOutcome::AtFinishedPoint;
        break;
    }
    try {
        traceStep();
    } catch (const std::exception &error) {
        outcome = {TickOutcome::Failed, error.what()};
        for (PlotObserver *observer : m_observers)
            observer->ticked(outcome, before, m_state);
        throw;
    }
    if (outcome.kind == TickOutcome::Drew)
        m_lastSegmentEnd = m_state;
    for (PlotObserver *observer : m_observers)
        observer->ticked(outcome, before, m_state);
}

template <class Body> RejectedEntry Plotter::runCommand(Command command, Body body)
{
    if (m_observers.empty())
        return body();
    const PlotState before = m_state;
    const EntryTexts texts{m_edit1.text(), m_edit2.text(), m_edit3.text()};
    for (PlotObserver *observer : m_observers)
        observer->commandStarting(command, texts);
    CommandOutcome outcome;
    try {
        outcome.rejected = body();
    } catch (const std::exception &error) {
        outcome.error = error.what();
        outcome.curveGoesOn = curveGoesOn();
        for (PlotObserver *observer : m_observers)
            observer->commandFinished(command, outcome, before, m_state);
        throw;
    }
    outcome.curveGoesOn = curveGoesOn();
    for (PlotObserver *observer : m_observers)
        observer->commandFinished(command, outcome, before, m_state);
    return outcome.rejected;
}

RejectedEntry Plotter::ok()
{
    return runCommand(Command::Ok, [this] { return readEntries(); });
}

RejectedEntry Plotter::readEntries()
{
    // Each value is stored before it is checked; a rejected entry keeps what was stored.
    const ParseResult<Extended> tMax = ParseReal(m_edit1.text());
    storeReal(m_state.tMax, tMax.value);
    if (!tMax.ok) {
        return reject(RejectedEntry::Edit1);
    }
    m_state.t = -m_state.tMax;

    const ParseResult<std::int32_t> a = ParseInteger(m_edit2.text());
    m_state.a = a.value;
    if (!a.ok) {
        return reject(RejectedEntry::Edit2);
    }

    const ParseResult<Extended> b = ParseReal(m_edit3.text());
    storeReal(m_state.b, b.value);
    if (!b.ok || m_state.b == 0) {
        return reject(RejectedEntry::Edit3);
    }

    m_image.setImageVisible(true);
    drawAxes();
    return RejectedEntry::None;
}

RejectedEntry Plotter::reject(RejectedEntry entry)
{
    m_infoBox.showMessage(rejectionMessage(entry));
    return entry;
}

void Plotter::drawAxes()
{
    RasterCanvas &canvas = m_image.canvas();
    canvas.setPenColor(clYellow);
    canvas.setPenWidth(1);
    const int width = m_image.clientWidth();
    const int height = m_image.clientHeight();
    const int centreX = width / 2;
    const int centreY = height / 2;
    canvas.moveTo(10, centreY);
    canvas.lineTo(width - 10, centreY);
    // The vertical axis runs on to the bottom edge; its end lies past the raster and is clipped.
    canvas.moveTo(centreX, 10);
    canvas.lineTo(centreX, height + 10);
}

void Plotter::startOver()
{
    runCommand(Command::StartOver, [this] {
        m_edit1.setText({});
        m_edit2.setText({});
        m_edit3.setText({});
        m_edit1.setFocus();
        m_state.t = -m_state.tMax;
        m_state.tMax = 0;
        RasterCanvas &canvas = m_image.canvas();
        canvas.setBrushColor(clWhite);
        canvas.fillRect({0, 0, m_image.clientWidth(), m_image.clientHeight()});
        m_image.repaintNow();
        m_image.setImageVisible(false);
        return RejectedEntry::None;
    });
}

void Plotter::addGraph()
{
    runCommand(Command::AddGraph, [this] {
        m_edit2.setText({});
        m_edit3.setText({});
        m_edit2.setFocus();
        m_state.t = -1000.0;
        m_state.tMax = 0;
        return RejectedEntry::None;
    });
}

} // namespace konchoida
