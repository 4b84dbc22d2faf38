// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotter.h"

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

namespace {

// The pixel for truncated coordinates: offsets are whole tenths, wrapped to 32 bits.
inline Pixel pixelFor(std::int64_t x, std::int64_t y, std::int32_t centreX, std::int32_t centreY)
{
    // Truncate first, then divide as integers: the band around zero is 20 units wide.
    const auto low32 = [](std::int64_t v) { return static_cast<std::uint32_t>(v / 10); };
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(centreX) + low32(x)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(centreY) - low32(y))};
}

// Whether the truncation of v toward zero fits a signed 64-bit integer; false for a NaN.
// Below 2^64 the extended format has no fractions between -2^63 - 1 and -2^63.
template <class E> inline bool truncationFits(const E &v)
{
    static const E limit = E(0x1p63);
    return v >= -limit && v < limit;
}

// The "integer indefinite" that a truncating store gives for a NaN or a value that does not
// fit; a fitting value gives it only for exactly -2^63 (up to its fraction).
constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();

#if KONCHOIDA_HAVE_X87
// Whether the x87 has its truncating store (fisttp, since SSE3): the C++ conversion reloads
// the control word twice around a rounding store instead, which costs more than the point.
// The tick asks once and runs the way that fits, so its points test nothing for it.
const bool kTruncatingStore = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3") != 0;
}();

// Truncates toward zero as the x87's truncating store does: the indefinite for a value that
// does not fit (its invalid-operation flag is left for the checked way to clear). kFisttp says
// that the processor has the truncating store.
template <bool kFisttp> inline std::int64_t truncateOrIndefinite(X87Extended value)
{
    if constexpr (!kFisttp) {
        return truncationFits(value) ? static_cast<std::int64_t>(value) : kIndefinite;
    } else {
        std::int64_t truncated;
        asm("fisttpll %0" : "=m"(truncated) : "t"(value) : "st");
        return truncated;
    }
}
#endif

template <bool kFisttp> inline std::int64_t truncateOrIndefinite(const SoftExtended &value)
{
    return value.truncate();
}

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

// The point for t before its truncation: the same operations in the same order as the
// checked path, so the same values.
template <class E> struct Coordinates
{
    E x;
    E y;
};

template <class E>
[[gnu::always_inline]] inline Coordinates<E> coordinatesOf(double t, const PlotState &state)
{
    using std::sqrt;
    const E te = t;
    const E ae = state.a;
    const E be = state.b;
    const E s = sqrt(be * be + te * te);
    const E y = (ae * be) / s + be;
    const E x = (ae * te) / s + te;
    return {x, y};
}

// The unchecked point, inlined where the tick needs it, so that the pixel stays in registers.
template <class E, bool kFisttp>
[[gnu::always_inline]] inline bool fastPixelWith(double t, const PlotState &state,
                                                 std::int32_t centreX, std::int32_t centreY,
                                                 Pixel &pixel)
{
    // With double and 32-bit inputs nothing here overflows the extended range, and an invalid
    // operation or a division by zero leaves a NaN or an infinity in x or y: a coordinate
    // whose truncation fits proves that no error arose.
    const Coordinates<E> point = coordinatesOf<E>(t, state);
    // The store itself tells a coordinate that does not fit: it gives the indefinite, which a
    // fitting one gives only at -2^63. Only then are comparisons needed.
    const std::int64_t ix = truncateOrIndefinite<kFisttp>(point.x);
    const std::int64_t iy = truncateOrIndefinite<kFisttp>(point.y);
    if ((isIndefinite(ix) && !truncationFits(point.x)) ||
        (isIndefinite(iy) && !truncationFits(point.y))) [[unlikely]]
        return false;
    pixel = pixelFor(ix, iy, centreX, centreY);
    return true;
}

// The tick's unchecked point: it declines every indefinite and lets the checked way decide,
// which gives the same pixel for a coordinate of exactly -2^63. So x and y need no second
// look, and the truncating stores take them off the x87 stack.
template <bool kFisttp>
[[gnu::always_inline]] inline bool tickPixel(double t, const PlotState &state,
                                             std::int32_t centreX, std::int32_t centreY,
                                             Pixel &pixel)
{
    const Coordinates<Extended> point = coordinatesOf<Extended>(t, state);
    const std::int64_t ix = truncateOrIndefinite<kFisttp>(point.x);
    const std::int64_t iy = truncateOrIndefinite<kFisttp>(point.y);
    if (isIndefinite(ix) || isIndefinite(iy)) [[unlikely]]
        return false;
    pixel = pixelFor(ix, iy, centreX, centreY);
    return true;
}

// The unchecked point with the truncation the processor has.
template <class E>
[[gnu::always_inline]] inline bool fastPixel(double t, const PlotState &state, std::int32_t centreX,
                                             std::int32_t centreY, Pixel &pixel)
{
#if KONCHOIDA_HAVE_X87
    if constexpr (std::is_same_v<E, X87Extended>)
        if (kTruncatingStore) [[likely]]
            return fastPixelWith<E, true>(t, state, centreX, centreY, pixel);
#endif
    return fastPixelWith<E, false>(t, state, centreX, centreY, pixel);
}

// CurvePixel, with its fast way inlined; the tick says which truncation to take.
template <class E, bool kFisttp>
[[gnu::always_inline]] inline Pixel curvePixelWith(double t, const PlotState &state,
                                                   std::int32_t centreX, std::int32_t centreY)
{
    Pixel pixel;
    if (fastPixelWith<E, kFisttp>(t, state, centreX, centreY, pixel)) [[likely]]
        return pixel;
    return curvePixelCheckedAs<E>(t, state, centreX, centreY);
}

template <class E>
[[gnu::always_inline]] inline Pixel curvePixelInline(double t, const PlotState &state,
                                                     std::int32_t centreX, std::int32_t centreY)
{
    Pixel pixel;
    if (fastPixel<E>(t, state, centreX, centreY, pixel)) [[likely]]
        return pixel;
    return curvePixelCheckedAs<E>(t, state, centreX, centreY);
}

// t + 1 in extended, stored as a double. The store cannot overflow: below 2^64 the sum is
// far inside the double range, and from there on one is less than half a unit of the
// extended sum, which therefore rounds back to t itself (an infinity stays as it is).
template <class E> [[gnu::always_inline]] inline double nextTInline(double t)
{
    return nearestDouble(E(t) + 1);
}

// The tick's drawing: one segment, or the move to the finished curve's last point. The move
// is made once the next point is known, so that both go to the canvas as one line; a failing
// point makes it first.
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
        from = curvePixelCheckedAs<Extended>(state.t, state, centreX, centreY);
    if (!(state.t < state.tMax)) {
        canvas.moveTo(from.x, from.y);
        return;
    }
    state.t = nextTInline<Extended>(state.t); // an error in the next point leaves t advanced
    Pixel to;
    if (!tickPixel<kFisttp>(state.t, state, centreX, centreY, to)) [[unlikely]] {
        canvas.moveTo(from.x, from.y);
        to = curvePixelCheckedAs<Extended>(state.t, state, centreX, centreY);
    }
    canvas.moveTo(from.x, from.y);
    canvas.lineTo(to.x, to.y);
}

} // namespace

template <class E>
bool curvePixelUncheckedAs(double t, const PlotState &state, std::int32_t centreX,
                           std::int32_t centreY, Pixel &pixel)
{
    return fastPixel<E>(t, state, centreX, centreY, pixel);
}

template <class E>
Pixel curvePixelCheckedAs(double t, const PlotState &state, std::int32_t centreX,
                          std::int32_t centreY)
{
    using std::sqrt;
    E te = t;
    E ae = state.a;
    E be = state.b;
    FloatFlagsOf<E> flags;
    floatFence(te);
    floatFence(ae);
    floatFence(be);
    // The order of operations is part of the result: (a*b)/s, not a*(b/s).
    E s = sqrt(be * be + te * te);
    E y = (ae * be) / s + be;
    E x = (ae * te) / s + te;
    floatFence(x);
    floatFence(y);
    flags.check(); // inf/inf and 0*inf for infinite t or b
    return pixelFor(truncToInt64(x), truncToInt64(y), centreX, centreY);
}

template <class E>
Pixel curvePixelAs(double t, const PlotState &state, std::int32_t centreX, std::int32_t centreY)
{
    return curvePixelInline<E>(t, state, centreX, centreY);
}

template <class E> double nextTAs(double t)
{
    return nextTInline<E>(t);
}

#define KONCHOIDA_INSTANTIATE(E)                                                                   \
    template bool curvePixelUncheckedAs<E>(double, const PlotState &, std::int32_t, std::int32_t,  \
                                           Pixel &);                                               \
    template Pixel curvePixelCheckedAs<E>(double, const PlotState &, std::int32_t, std::int32_t);  \
    template Pixel curvePixelAs<E>(double, const PlotState &, std::int32_t, std::int32_t);         \
    template double nextTAs<E>(double);
KONCHOIDA_INSTANTIATE(SoftExtended)
#if KONCHOIDA_HAVE_X87
KONCHOIDA_INSTANTIATE(X87Extended)
#endif
#undef KONCHOIDA_INSTANTIATE

bool curvePixelUnchecked(double t, const PlotState &state, std::int32_t centreX,
                         std::int32_t centreY, Pixel &pixel)
{
    return fastPixel<Extended>(t, state, centreX, centreY, pixel);
}

Pixel curvePixelChecked(double t, const PlotState &state, std::int32_t centreX,
                        std::int32_t centreY)
{
    return curvePixelCheckedAs<Extended>(t, state, centreX, centreY);
}

Pixel CurvePixel(double t, const PlotState &state, std::int32_t centreX, std::int32_t centreY)
{
    return curvePixelInline<Extended>(t, state, centreX, centreY);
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
