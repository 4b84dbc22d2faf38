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
#include <type_traits>

namespace konchoida {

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

// Inline: the observed tick asks at every segment.
inline bool Plotter::curveGoesOn() const
{
    // Bitwise alike, so that -0 and 0 count as a change, as the arithmetic sees one (by the
    // compilers' bit cast: the web build's library lacks std::bit_cast).
    const auto same = [](double x, double y) {
        return __builtin_bit_cast(std::uint64_t, x) == __builtin_bit_cast(std::uint64_t, y);
    };
    return same(m_state.t, m_lastSegmentEnd.t) && same(m_state.tMax, m_lastSegmentEnd.tMax) &&
           m_state.a == m_lastSegmentEnd.a && same(m_state.b, m_lastSegmentEnd.b);
}

namespace {

// Whether v is the indefinite: v - 1 overflows for it alone, which one comparison tells.
inline bool isIndefinite(std::int64_t v)
{
#if defined(__x86_64__)
    // The compiler would subtract on a copy; the comparison alone sets the overflow flag.
    asm goto("cmpq $1, %0\n\tjo %l[indefinite]" : : "r"(v) : "cc" : indefinite);
    return false;
indefinite:
    return true;
#else
    std::int64_t below;
    return __builtin_sub_overflow(v, 1, &below);
#endif
}

// The tick's unchecked point: it declines every indefinite and lets the checked way decide,
// which gives the same pixel for a coordinate of exactly -2^63. So x and y need no second
// look, and the truncating stores take them off the x87 stack.
template <bool kFisttp>
[[gnu::always_inline]] inline bool tickPixel(double t, const PlotState &state,
                                             std::int32_t centreX, std::int32_t centreY,
                                             Pixel &pixel)
{
    if constexpr (std::is_same_v<Extended, SoftExtended>) {
        std::int64_t ix, iy;
        if (softCurveTruncated(t, state.a, state.b, ix, iy)) [[likely]] {
            pixel = curvepoint::pixelFor(ix, iy, centreX, centreY);
            return true;
        }
    }
    const CurveCoordinates<Extended> point = curveCoordinatesAs<Extended>(t, state.a, state.b);
    const std::int64_t ix = truncateOrIndefiniteWith<kFisttp>(point.x);
    const std::int64_t iy = truncateOrIndefiniteWith<kFisttp>(point.y);
    if (isIndefinite(ix) || isIndefinite(iy)) [[unlikely]]
        return false;
    pixel = curvepoint::pixelFor(ix, iy, centreX, centreY);
    return true;
}

// The checked way for a point the unchecked one declined, out of line and given the state: with
// a and b by value, the tick would load both ahead of its arithmetic and keep a copy of each for
// this rare call, seven instructions a tick.
[[gnu::noinline, gnu::cold]] Pixel checkedTickPixel(double t, const PlotState &state,
                                                    std::int32_t centreX, std::int32_t centreY)
{
    return curvePixelCheckedAs<Extended>(t, state.a, state.b, centreX, centreY);
}

// The tick's drawing: one segment, or the move to the finished curve's last point. The move
// is made once the next point is known, so that both go to the canvas as one line; a failing
// point makes it first. kFisttp: the x87 has its truncating store. The checked way takes the
// state, so that a and b stay in memory for the arithmetic.
template <bool kFisttp>
[[gnu::always_inline]] inline void traceSegment(PlotState &state, DrawingSurface &image)
{
    if (tracePhase(state) == TracePhase::Idle)
        return;
    RasterCanvas &canvas = image.canvas();
    canvas.setPenColor(clBlack);
    canvas.setPenWidth(2);
    // A client size is never negative, so halving it needs no rounding toward zero.
    const auto half = [](int size) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(size) / 2);
    };
    const std::int32_t centreX = half(image.clientWidth());
    const std::int32_t centreY = half(image.clientHeight());

    Pixel from;
    if (!tickPixel<kFisttp>(state.t, state, centreX, centreY, from)) [[unlikely]]
        from = checkedTickPixel(state.t, state, centreX, centreY);
    if (!(state.t < state.tMax)) {
        canvas.moveTo(from.x, from.y);
        return;
    }
    state.t = nextTAs<Extended>(state.t); // an error in the next point leaves t advanced
    Pixel to;
    if (!tickPixel<kFisttp>(state.t, state, centreX, centreY, to)) [[unlikely]] {
        canvas.moveTo(from.x, from.y);
        to = checkedTickPixel(state.t, state, centreX, centreY);
    }
    canvas.moveTo(from.x, from.y);
    canvas.lineTo(to.x, to.y);
}

} // namespace

// Inlined into the tick, which the tool runs millions of times. The processor's truncating
// store is asked for once, so that the points test nothing for it.
[[gnu::always_inline]] inline void Plotter::traceStep()
{
#if KONCHOIDA_HAVE_X87 && !defined(KONCHOIDA_SOFT_ARITHMETIC)
    if (kTruncatingStore) [[likely]] {
        traceSegment<true>(m_state, m_image);
        return;
    }
#endif
    traceSegment<false>(m_state, m_image);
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
    } catch (const EMathError &error) {
        outcome = {TickOutcome::Failed, error.kind()};
        for (PlotObserver *observer : m_observers)
            observer->ticked(outcome, before, m_state);
        throw;
    }
    if (outcome.kind == TickOutcome::Drew)
        m_lastSegmentEnd = m_state;
    for (PlotObserver *observer : m_observers)
        observer->ticked(outcome, before, m_state);
}

template <class Body> RejectedEntry Plotter::observedCommand(Command command, Body body)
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
    } catch (const EMathError &error) {
        outcome.error = error.kind();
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
    return observedCommand(Command::Ok, [this] { return readEntries(); });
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
    observedCommand(Command::StartOver, [this] {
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
    observedCommand(Command::AddGraph, [this] {
        m_edit2.setText({});
        m_edit3.setText({});
        m_edit2.setFocus();
        m_state.t = -1000.0;
        m_state.tMax = 0;
        return RejectedEntry::None;
    });
}

} // namespace konchoida
