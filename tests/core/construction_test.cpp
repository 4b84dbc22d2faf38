// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "construction.h"

#include "curvedescription.h"

#include "headlessplot.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace konchoida;
using konchoida::test::HeadlessPlot;

namespace {

// The WCAG contrast of a colour against white.
double contrastOnWhite(Color color)
{
    const auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and contrast 1.05 / 1.05 = 1, while black
    // has 0 and reaches 21.
    const double luminance = 0.2126 * linear(color >> 16 & 0xFF) +
                             0.7152 * linear(color >> 8 & 0xFF) + 0.0722 * linear(color & 0xFF);
    return 1.05 / (luminance + 0.05);
}

TEST(ConstructionColours, StandOutFromTheGroundAndFromThePicturesOwnColours)
{
    const Color own[] = {clWhite, clBlack, clYellow, clRed};
    const Color construction[] = {clConstructionLine, clConstructionRod, clConstructionPoint};
    for (const Color colour : construction) {
        EXPECT_GE(contrastOnWhite(colour), 3.0) << std::hex << colour;
        for (const Color other : own)
            EXPECT_NE(colour, other);
    }
    EXPECT_NE(clConstructionLine, clConstructionRod);
    EXPECT_NE(clConstructionRod, clConstructionPoint);
    EXPECT_NE(clConstructionLine, clConstructionPoint);
}

// The pixel of a point of the curve's plane, mapped without the core: long double arithmetic,
// the whole tenths of each coordinate toward zero, wrapped to 32 bits.
Pixel independentPixel(long double x, long double y, int width = kPictureWidth,
                       int height = kPictureHeight)
{
    // Truncation comes before the narrowing, so 19 and -19 give 1 and -1. Going through a signed
    // 64-bit integer makes the conversion to 32 bits wrap modulo 2^32.
    const auto offset = [](long double v) {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(v / 10)));
    };
    // Unsigned sums wrap where signed ones would overflow. The y offset is subtracted because rows
    // count downwards: from a middle row of 296, y = 50 lands on row 291.
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(width / 2) + offset(x)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(height / 2) - offset(y))};
}

struct Figure
{
    Pixel pole, q, p;
};

// The point p lies a beyond (t, b) on the ray from the pole, or toward the pole when a is
// negative: t = 0, a = 1000, b = 50 give s = 50 and y = 1050. t and b must not both be 0, since s
// is a divisor.
Figure independentFigure(double t, std::int32_t a, double b)
{
    const long double s = std::sqrt(static_cast<long double>(b) * b + static_cast<long double>(t) * t);
    const long double x = t + a * static_cast<long double>(t) / s;
    const long double y = b + a * static_cast<long double>(b) / s;
    return {independentPixel(0, 0), independentPixel(t, b), independentPixel(x, y)};
}

bool onPicture(Pixel p)
{
    return p.x >= 0 && p.x < kPictureWidth && p.y >= 0 && p.y < kPictureHeight;
}

struct CurveRow
{
    std::string name;
    std::string t, a, b;
    friend void PrintTo(const CurveRow &row, std::ostream *os) { *os << row.name; }
};

class ConstructionOfCurve : public testing::TestWithParam<CurveRow>
{
};

// At every tick the rod's tip is the pixel the tick's segment ended on, and the figure is the
// one an independent mapping gives; the view shows the picture with the figure over it, and
// the picture's own raster is left alone.
TEST_P(ConstructionOfCurve, FollowsTheCurvePixelForPixel)
{
    const CurveRow &row = GetParam();
    HeadlessPlot<> plot;
    ConstructionTracker tracker;
    // The tracker gets the curve through the plotter's notifications alone, so it has to be
    // listening before ok sets the curve up.
    plot.plotter.addObserver(&tracker);
    plot.ok(row.t, row.a, row.b);
    RasterCanvas &canvas = plot.image.canvas();
    ConstructionView view(kPictureWidth, kPictureHeight);
    view.update(canvas, {}, tracker.figure(kPictureWidth, kPictureHeight));
    canvas.takeDirtyRect();

    const PlotState start = plot.plotter.state();
    // t goes from -tMax in steps of 1 until it reaches tMax, so a bound of 1000 takes 2000 ticks
    // and one of 2.3 takes ceil(4.6) = 5.
    const auto ticks = static_cast<std::int64_t>(std::ceil(2 * start.tMax));
    // Comparing whole rasters after each of up to 80000 ticks would be slow, so the full check is
    // kept for these counts.
    std::vector<std::int64_t> looked = {0, 1, ticks / 2, ticks - 1, ticks};
    std::int64_t tick = 0;
    for (; plot.plotter.phase() == TracePhase::Tracing; ++tick) {
        plot.plotter.tick();
        const std::optional<ConstructionFigure> figure =
            tracker.figure(kPictureWidth, kPictureHeight);
        ASSERT_TRUE(figure);
        ASSERT_EQ(figure->p, (Pixel{canvas.currentX(), canvas.currentY()})) << "tick " << tick;
        if (std::find(looked.begin(), looked.end(), tick + 1) == looked.end())
            continue;
        const PlotState &state = plot.plotter.state();
        const Figure expected = independentFigure(state.t, state.a, state.b);
        EXPECT_EQ(figure->pole, expected.pole);
        EXPECT_EQ(figure->q, expected.q) << "t = " << state.t;
        EXPECT_EQ(figure->p, expected.p) << "t = " << state.t;

        // The picture is not drawn into: showing the figure leaves its raster as the tick did.
        const std::vector<std::uint32_t> drawn(canvas.bits(),
                                               canvas.bits() + canvas.width() * canvas.height());
        view.update(canvas, canvas.takeDirtyRect(), figure);
        EXPECT_EQ(0, std::memcmp(drawn.data(), canvas.bits(), drawn.size() * 4));
        const RasterCanvas &shown = view.canvas();
        const auto nearPole = [&](Pixel at) {
            return std::abs(at.x - expected.pole.x) <= 2 && std::abs(at.y - expected.pole.y) <= 2;
        };
        if (onPicture(expected.p)) {
            EXPECT_EQ(shown.pixel(expected.p.x, expected.p.y), clConstructionRod);
        }
        if (onPicture(expected.q)) {
            EXPECT_EQ(shown.pixel(expected.q.x, expected.q.y), clConstructionRod);
        }
        EXPECT_EQ(shown.pixel(expected.pole.x, expected.pole.y), clConstructionRod);
        // This pixel lies on the diagonal of the mark round p, up and to the right. The rod may
        // run across it, which is why two colours are accepted.
        const Pixel ring{expected.p.x + 4, expected.p.y - 4};
        if (onPicture(ring) && !nearPole(ring)) {
            EXPECT_TRUE(shown.pixel(ring.x, ring.y) == clConstructionPoint ||
                        shown.pixel(ring.x, ring.y) == clConstructionRod);
        }
        // Column 0 stands for the whole line through q. It is read when q's row is on the picture,
        // q is far enough from that column to keep its surroundings clear of it, and the rod does
        // not run along the same row, as it would with pole and q level.
        if (expected.q.y >= 0 && expected.q.y < kPictureHeight &&
            std::abs(expected.q.x) > 10 && expected.pole.y != expected.q.y) {
            EXPECT_EQ(shown.pixel(0, expected.q.y), clConstructionLine);
        }
    }
    // The loop ends by the plotter's phase, so this count shows that it stopped at the tick the
    // bound calls for, neither early nor late.
    EXPECT_EQ(tick, ticks);

    // Kept up to date piece by piece, the view is the picture with the figure drawn over it.
    view.update(canvas, canvas.takeDirtyRect(), tracker.figure(kPictureWidth, kPictureHeight));
    // The figure is drawn once into a copy of the finished picture. A pixel left over from an
    // earlier position of the figure, or a picture pixel not restored under it, would make the two
    // rasters differ.
    RasterCanvas fresh = canvas;
    fresh.setRecord(nullptr);
    drawConstruction(fresh, *tracker.figure(kPictureWidth, kPictureHeight));
    EXPECT_EQ(0, std::memcmp(fresh.bits(), view.canvas().bits(),
                             sizeof(std::uint32_t) * kPictureWidth * kPictureHeight));
}

// The rows place the curve differently about the pole. With a = -40 and b = 40 the point for t = 0
// has y = 40 - 40 = 0, the pole itself; with a = -30 and b = -90 the curve stays at least 60 short
// of it; with a = 0, p and q coincide.
INSTANTIATE_TEST_SUITE_P(
    Curves, ConstructionOfCurve,
    testing::Values(CurveRow{"Recommended", "1000", "1000", "50"},
                    CurveRow{"LoopThroughThePole", "1000", "-1000", "50"},
                    CurveRow{"BelowTheAxis", "100", "500", "-20"},
                    CurveRow{"CuspAtThePole", "300", "-40", "40"},
                    CurveRow{"PoleNotReached", "150", "-30", "-90"},
                    CurveRow{"TheLineItself", "400", "0", "25"},
                    CurveRow{"WhollyOffThePicture", "200", "7", "-40000"},
                    CurveRow{"NotAWholeBound", "2.3", "900", "35"},
                    CurveRow{"FarPastTheEdges", "40000", "-3000000", "70"}),
    RowName());

TEST(ConstructionFigure, HasNoPixelWhereTheCurvePointHasNone)
{
    // 1e19 is past the signed 64-bit limit of about 9.22e18, as t here and as b in the next call;
    // an infinite t has no pixel either.
    EXPECT_FALSE(constructionFigure(-1e19, 5, 50, 272, 296));
    EXPECT_FALSE(constructionFigure(10, 5, 1e19, 272, 296));
    EXPECT_FALSE(constructionFigure(-std::numeric_limits<double>::infinity(), 5, 50, 272, 296));
    // Far off but mapped: wrapped as the curve's pixels are.
    const auto far = constructionFigure(-1e11, 0, 1, 272, 296);
    ASSERT_TRUE(far);
    // -1e11 / 10 is -1e10, and 272 - 1e10 wrapped to 32 bits is -1410065136. With a = 0 the curve
    // point is the line's point, so p and q agree.
    EXPECT_EQ(far->p, CurvePixel(-1e11, PlotState{0, 0, 0, 1}, 272, 296));
    EXPECT_EQ(far->q, far->p);
}

// A figure far off the picture draws what of it crosses the picture and nothing else, and
// never wraps a mark's corners back onto it.
TEST(ConstructionFigure, FarPointsAreClippedAsTheCurvesLinesAre)
{
    RasterCanvas canvas(kPictureWidth, kPictureHeight);
    // q sits at the right end of the 32-bit range and p near the left and bottom ends, so adding a
    // mark's radius to these coordinates passes the range.
    const ConstructionFigure figure{{272, 296}, {INT32_MAX, 291}, {INT32_MIN + 1, INT32_MAX}};
    drawConstruction(canvas, figure);
    RasterCanvas rodOnly(kPictureWidth, kPictureHeight);
    rodOnly.setPenColor(clConstructionRod);
    rodOnly.moveTo(figure.p.x, figure.p.y);
    rodOnly.lineTo(272, 296);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // Row 291 belongs to the line and the square round the pole to its mark, so neither is
            // compared.
            const bool pole = std::abs(x - 272) <= 2 && std::abs(y - 296) <= 2;
            if (pole || y == 291)
                continue;
            const bool rodFromP = rodOnly.pixel(x, y) == clConstructionRod;
            const Color at = canvas.pixel(x, y);
            // The check goes one way: a rod pixel missing from the pattern is accepted, because
            // the stretch from the pole to q also crosses the picture.
            ASSERT_TRUE(at == clWhite || at == clConstructionRod) << x << "," << y;
            if (rodFromP) {
                ASSERT_EQ(at, clConstructionRod) << x << "," << y;
            }
        }
}

struct TrackerStep
{
    enum Kind { Ok, Tick, AddGraph, StartOver } kind;
    // For a Tick step, t holds the number of ticks as text.
    std::string t = {}, a = {}, b = {};
};

struct TrackerRow
{
    std::string name;
    std::vector<TrackerStep> steps;
    std::optional<PlotState> position;
    friend void PrintTo(const TrackerRow &row, std::ostream *os) { *os << row.name; }
};

class ConstructionTracking : public testing::TestWithParam<TrackerRow>
{
};

TEST_P(ConstructionTracking, StandsWhereTheCurveIs)
{
    const TrackerRow &row = GetParam();
    HeadlessPlot<> plot;
    ConstructionTracker tracker;
    plot.plotter.addObserver(&tracker);
    for (const TrackerStep &step : row.steps) {
        switch (step.kind) {
        case TrackerStep::Ok:
            plot.ok(step.t, step.a, step.b);
            break;
        case TrackerStep::Tick:
            plot.tick(std::stoi(step.t));
            break;
        case TrackerStep::AddGraph:
            plot.plotter.addGraph();
            break;
        case TrackerStep::StartOver:
            plot.plotter.startOver();
            break;
        }
    }
    EXPECT_EQ(tracker.position(), row.position);
}

using S = TrackerStep;
// A position reads t, tMax, a, b: from -10, four ticks lead to -6. The bound 7x yields 7 while a
// and b keep 3 and 2, and one tick from -1000 gives -999. A bound of 0 leaves the tracker at the
// earlier curve's -7.
INSTANTIATE_TEST_SUITE_P(
    Steps, ConstructionTracking,
    testing::Values(
        TrackerRow{"HiddenBeforeAnyOk", {{S::Tick, "5"}}, std::nullopt},
        TrackerRow{"AtTheStartAfterOk", {{S::Ok, "10", "3", "2"}}, PlotState{-10, 10, 3, 2}},
        TrackerRow{"MovesWithEveryTick", {{S::Ok, "10", "3", "2"}, {S::Tick, "4"}},
                   PlotState{-6, 10, 3, 2}},
        TrackerRow{"StaysAtTheEnd", {{S::Ok, "2", "3", "2"}, {S::Tick, "9"}},
                   PlotState{2, 2, 3, 2}},
        TrackerRow{"StaysOnTheCurveAfterAddingAGraph",
                   {{S::Ok, "10", "3", "2"}, {S::Tick, "4"}, {S::AddGraph}},
                   PlotState{-6, 10, 3, 2}},
        TrackerRow{"MovesToTheNextCurveAtOk",
                   {{S::Ok, "10", "3", "2"}, {S::Tick, "4"}, {S::AddGraph}, {S::Ok, "10", "-5", "1"}},
                   PlotState{-10, 10, -5, 1}},
        TrackerRow{"HiddenByStartingOver",
                   {{S::Ok, "10", "3", "2"}, {S::Tick, "4"}, {S::StartOver}, {S::Tick, "2"}},
                   std::nullopt},
        TrackerRow{"ARejectedBoundThatTracesOnIsFollowed",
                   {{S::Ok, "10", "3", "2"}, {S::AddGraph}, {S::Ok, "7x", "", ""}, {S::Tick, "1"}},
                   PlotState{-999, 7, 3, 2}},
        TrackerRow{"NothingTracedAfterOkWithoutABound",
                   {{S::Ok, "10", "3", "2"}, {S::Tick, "3"}, {S::AddGraph}, {S::Ok, "0", "1", "1"}},
                   PlotState{-7, 10, 3, 2}}),
    RowName());

// The descriptions follow the curves at the end of the list: a curve already described is not
// described again, one that changed is, and an emptied list starts afresh.
TEST(CurveDescriptions, DescribeOnlyTheCurvesThatChanged)
{
    using Curve = CurveLog::Curve;
    CurveDescriptions descriptions;
    const Curve first{1000, -1000, 50, CurveLog::Progress::Tracing};
    const Curve second{300, 40, -20, CurveLog::Progress::Tracing};
    Curve firstFinished = first;
    firstFinished.progress = CurveLog::Progress::Finished;
    EXPECT_EQ(descriptions.follow({first}),
              (std::vector<std::string>{describedCurve(1000, -1000, 50)}));
    // The first curve differs in its progress alone, which does not count as a change of the
    // curve, so the count of 2 comes from the second curve being added.
    EXPECT_EQ(descriptions.follow({firstFinished, second}).back(), describedCurve(300, 40, -20));
    EXPECT_EQ(descriptions.described(), 2u);
    Curve changed = second;
    changed.b = -0.0 + 7;
    EXPECT_EQ(descriptions.follow({firstFinished, changed}).back(), describedCurve(300, 40, 7));
    EXPECT_EQ(descriptions.described(), 3u);
    EXPECT_TRUE(descriptions.follow({}).empty());
    descriptions.follow({first});
    // described() is a running total that emptying the list does not reset: the first curve is
    // described a second time and the count goes from 3 to 4.
    EXPECT_EQ(descriptions.described(), 4u);
}

} // namespace
