// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "matherror.h"
#include "plotter.h"

#include "headlessplot.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

using namespace konchoida;

namespace {

// Checks a plotter of conchoid curves without a window. Texts typed into fake fields are parsed by
// ok() into a PlotState of t, tMax, a and b; each tick() then draws one segment and moves t on by
// one, until t reaches tMax. addGraph() and startOver() stop the trace by zeroing tMax. Tables
// check the pure functions CurvePixel and tracePhase, and a fixture reads back pixels, state,
// focus and messages. Expected pixels come from the point (t + a*t/s, b + a*b/s), s = sqrt(t*t +
// b*b), at ten units a pixel.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The fields of a fixture share one int, and setFocus() overwrites it with the field's id, so it
// holds the field focused last. Ids start at 1, which leaves 0 to mean that no field has been
// focused yet.
class FakeField : public EntryField
{
public:
    FakeField(int id, int *focus) : m_id(id), m_focus(focus) {}
    std::string text() const override { return m_text; }
    void setText(const std::string &text) override { m_text = text; }
    void setFocus() override { *m_focus = m_id; }

private:
    std::string m_text;
    int m_id;
    int *m_focus;
};

// Records the message and runs what the event loop would run while the box is open.
class FakeInfoBox : public InfoBox
{
public:
    void showMessage(const std::string &text) override
    {
        messages.push_back(text);
        // Calling an empty std::function would throw, so an unset callback is skipped. The
        // callback runs inside plotter.ok(), and a tick made there works on whatever ok() has
        // stored so far.
        if (whileOpen)
            whileOpen();
    }
    std::vector<std::string> messages;
    std::function<void()> whileOpen;
};

// The plotter with a headless picture, three fields and a recording box.
class PlotterTest : public testing::Test
{
protected:
    void enter(const std::string &t, const std::string &a, const std::string &b)
    {
        konchoida::test::typeValues(edit1, edit2, edit3, t, a, b);
    }
    // Drops the RejectedEntry that Plotter::ok() returns; tests using this helper see a rejection
    // through box.messages instead. An exception from the plotter passes through to the test.
    void ok(const std::string &t, const std::string &a, const std::string &b)
    {
        enter(t, a, b);
        plotter.ok();
    }
    // Ticks until the phase leaves Tracing; returns the number of segments drawn.
    long traceToEnd(long limit = 10'000'000)
    {
        long segments = 0;
        // The limit ends the loop when t can no longer reach tMax, as happens above 2^53, and also
        // lets a test draw just part of a curve. In both cases the result equals the limit and the
        // phase is still Tracing.
        while (plotter.phase() == TracePhase::Tracing && segments < limit) {
            plotter.tick();
            ++segments;
        }
        return segments;
    }
    // Needs a raster, which does not exist until something has been drawn or wiped; tests that may
    // run without one ask hasRaster() first.
    Color pixel(int x, int y) const { return image.raster()->pixel(x, y); }
    int countPixels(Color color) const
    {
        int n = 0;
        // Covers the whole client area, so a count also proves that no pixel of that colour lies
        // anywhere unexpected.
        for (int y = 0; y < image.clientHeight(); ++y)
            for (int x = 0; x < image.clientWidth(); ++x)
                n += pixel(x, y) == color;
        return n;
    }
    std::vector<std::uint32_t> snapshot() const
    {
        const RasterCanvas *r = image.raster();
        // Two pointers cannot form a list of integers, so the braces pick the iterator-range
        // constructor and copy width times height pixels. The copy stays as it was while the
        // plotter goes on drawing, which lets a test compare before and after.
        return {r->bits(), r->bits() + r->width() * r->height()};
    }

    // Members are initialised in the order of declaration: focus comes before the fields that take
    // its address, and plotter comes last because it is built from everything above it.
    int focus = 0;
    OffscreenSurface image;
    FakeField edit1{1, &focus}, edit2{2, &focus}, edit3{3, &focus};
    FakeInfoBox box;
    Plotter plotter{image, edit1, edit2, edit3, box};
};

// One curve point with its expected pixel: a and b go into the state, while t is passed to
// CurvePixel on its own.
struct PixelCase
{
    // GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
    // failure; without it, it would dump the bytes of the struct.
    friend void PrintTo(const PixelCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::int32_t a;
    double b;
    double t;
    Pixel pixel;
};

class CurvePixelTable : public testing::TestWithParam<PixelCase>
{
};

TEST_P(CurvePixelTable, MapsTheCurvePointToItsPixel)
{
    const PixelCase &c = GetParam();
    PlotState state;
    state.a = c.a;
    state.b = c.b;
    // 272 and 296 are the halves of the client size 545 by 593, rounded down, so the results can
    // be compared with pixels read from the picture.
    EXPECT_EQ(CurvePixel(c.t, state, 272, 296), c.pixel);
    if (std::floor(c.t) == c.t) {
        // Changing the sign of t flips the x offset and leaves y alone. Truncation toward zero
        // keeps the two sides equal: offsets of -20.996 and 20.996 units give -2 and 2 pixels, so
        // 270 mirrors to 544 - 270 = 274.
        const Pixel mirror = CurvePixel(-c.t, state, 272, 296);
        EXPECT_EQ(mirror, (Pixel{2 * 272 - c.pixel.x, c.pixel.y})) << "mirror about the centre";
    }
}

// Start, worked through: s = sqrt(1000000 + 2500) = 1001.25, so x = -1000 - 998.75 = -1998.75 and
// y = 50 + 49.94 = 99.94. Divided by ten and truncated these are -199 and 9, and as y grows
// downward on the picture the pixel is (272 - 199, 296 - 9) = (73, 287). For WrapsIn32Bits the
// offset -10^10 becomes -10^10 + 2 * 2^32 = -1410065408, and adding 272 gives the x in the table.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, CurvePixelTable,
    testing::Values(PixelCase{"Start", 1000, 50, -1000, {73, 287}},
                    PixelCase{"SecondPoint", 1000, 50, -999, {73, 287}},
                    PixelCase{"BeforeTop", 1000, 50, -1, {270, 192}},
                    PixelCase{"Top", 1000, 50, 0, {272, 191}},
                    PixelCase{"AfterTop", 1000, 50, 1, {274, 192}},
                    PixelCase{"End", 1000, 50, 1000, {471, 287}},
                    PixelCase{"NegativeABeforeTop", -1000, 50, -1, {273, 390}},
                    PixelCase{"NegativeATop", -1000, 50, 0, {272, 391}},
                    PixelCase{"NegativeBStart", 500, -20, -100, {213, 307}},
                    PixelCase{"NegativeBTop", 500, -20, 0, {272, 348}},
                    // a = 0 is the line y = b; the band of offset 0 is 20 units wide.
                    PixelCase{"LineLeftEdge", 0, 1, -10, {271, 296}},
                    PixelCase{"LineInsideBand", 0, 1, -9, {272, 296}},
                    PixelCase{"LineRightEdge", 0, 1, 10, {273, 296}},
                    PixelCase{"BandBelow", 0, -10, 0, {272, 297}},
                    PixelCase{"BandInside", 0, -9.99, 0, {272, 296}},
                    // 10^10 curve units lie far off the raster: the offset wraps in 32 bits.
                    PixelCase{"WrapsIn32Bits", 0, 1, -1e11, {-1410065136, 296}},
                    // The truncation of -2^63 still fits a signed 64-bit integer.
                    PixelCase{"LowestInteger", 0, -0x1p63, 0, {272, -858993164}}),
    RowName());

// A coordinate whose truncation does not fit a signed 64-bit integer must raise an error and not
// yield a pixel. This is a different case from a large coordinate that does fit, which wraps to 32
// bits without an error.
TEST(CurvePixel, RaisesInvalidOperationForUnrepresentableCoordinates)
{
    struct Row
    {
        const char *name;
        std::int32_t a;
        double b;
        double t;
    };
    // The rows reach the limit through t, through b and through infinities, with and without the a
    // term. TwoToThe63 is the exact upper edge: 2^63 is one more than the largest signed 64-bit
    // integer, whereas -2^63 is still accepted.
    for (const Row &r : {Row{"HugeT", 1000, 50, -1e19}, Row{"HugeB", 1000, 1e19, -1000},
                         Row{"InfiniteT", 1000, 50, -kInf}, Row{"InfiniteTZeroA", 0, 50, -kInf},
                         Row{"InfiniteB", 1000, kInf, -1000}, Row{"InfiniteBZeroA", 0, kInf, 5},
                         Row{"TwoToThe63", 0, 1, 0x1p63}}) {
        PlotState state;
        state.a = r.a;
        state.b = r.b;
        EXPECT_THROW(CurvePixel(r.t, state, 272, 296), EInvalidOp) << r.name;
    }
}

// The phase is not stored but worked out from t, tMax and b, so a change to any of them can start
// or stop a trace at once. The value of a plays no part in these rows.
TEST(TracePhase, FollowsFromTheStateAlone)
{
    struct Row
    {
        const char *name;
        double t, tMax, b;
        TracePhase phase;
    };
    // A bound of zero or less, or a b of zero, gives Idle whatever t is; after that t < tMax means
    // Tracing and anything else Finished. Negative zero compares equal to zero, while 0x1p-1074,
    // the smallest positive double, already counts as a nonzero b.
    for (const Row &r : {Row{"AllZero", 0, 0, 0, TracePhase::Idle},
                         Row{"NegativeBound", -5, -5, 1, TracePhase::Idle},
                         Row{"NegativeZeroBound", 0, -0.0, 1, TracePhase::Idle},
                         Row{"ZeroB", -5, 5, 0, TracePhase::Idle},
                         Row{"NegativeZeroB", -5, 5, -0.0, TracePhase::Idle},
                         Row{"SubnormalB", -5, 5, 0x1p-1074, TracePhase::Tracing},
                         Row{"NegativeSubnormalB", -5, 5, -0x1p-1074, TracePhase::Tracing},
                         Row{"Tracing", -5, 5, 1, TracePhase::Tracing},
                         Row{"AtBound", 5, 5, 1, TracePhase::Finished},
                         Row{"Beyond", 5.7, 5, 1, TracePhase::Finished},
                         Row{"InfiniteBound", -kInf, kInf, 1, TracePhase::Tracing}}) {
        PlotState state;
        state.t = r.t;
        state.tMax = r.tMax;
        state.b = r.b;
        EXPECT_EQ(tracePhase(state), r.phase) << r.name;
    }
}

// The tick halves the client size without rounding toward zero, which needs it non-negative.
TEST(DrawingSurface, ANegativeClientSizeCountsAsZero)
{
    OffscreenSurface image(-545, -1);
    EXPECT_EQ(image.clientWidth(), 0);
    EXPECT_EQ(image.clientHeight(), 0);
    // The canvas must get the clamped width too, not just the two getters.
    EXPECT_EQ(image.canvas().width(), 0);
}

TEST_F(PlotterTest, TicksBeforeAnyOkChangeNothing)
{
    for (int i = 0; i < 5; ++i)
        plotter.tick();
    // An idle tick has to return before it asks for the canvas, since asking creates the raster.
    EXPECT_FALSE(image.hasRaster()) << "the canvas must not even be created";
    EXPECT_EQ(plotter.state().t, 0);
}

TEST_F(PlotterTest, RecommendedValuesTraceTwoThousandSegmentsThenStop)
{
    ok("1000", "1000", "50");
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(plotter.state().t, -1000);
    EXPECT_EQ(plotter.phase(), TracePhase::Tracing);

    plotter.tick(); // first segment: (73, 287) to (73, 287), a 2 x 2 dot
    // Both ends of the first segment truncate to the same pixel, yet the pen still leaves its
    // two-pixel-wide mark there.
    for (auto [x, y] : {std::pair{73, 287}, {74, 287}, {73, 288}, {74, 288}})
        EXPECT_EQ(pixel(x, y), clBlack);
    EXPECT_EQ(plotter.state().t, -999);

    // One segment was drawn by hand above, hence the + 1. Steps of one from -1000 to 1000 make
    // 2000 segments.
    EXPECT_EQ(traceToEnd() + 1, 2000);
    EXPECT_EQ(plotter.state().t, 1000);
    EXPECT_EQ(plotter.phase(), TracePhase::Finished);
    EXPECT_EQ(pixel(272, 191), clBlack);
    EXPECT_EQ(pixel(471, 287), clBlack);
    const RasterCanvas &canvas = *image.raster();
    // The canvas position is where the last segment ended, the pixel for t = 1000.
    EXPECT_EQ((Pixel{canvas.currentX(), canvas.currentY()}), (Pixel{471, 287}));

    const auto finished = snapshot();
    for (int i = 0; i < 10; ++i)
        plotter.tick();
    EXPECT_EQ(snapshot(), finished) << "a finished trace draws nothing more";
    EXPECT_EQ(plotter.state().t, 1000);
}

TEST_F(PlotterTest, ANonWholeBoundOvershootsWithItsLastSegment)
{
    ok("2.3", "1000", "50");
    // t runs -2.3, -1.3, -0.3, 0.7, 1.7, 2.7. At 1.7 it is still below 2.3, so a fifth segment is
    // drawn and ends beyond the bound.
    EXPECT_EQ(traceToEnd(), 5);
    // 2.3 has no exact binary form and the additions round, so the sum is compared with a
    // tolerance.
    EXPECT_NEAR(plotter.state().t, 2.7, 1e-12);
}

TEST_F(PlotterTest, AboveTwoToThe53TheParameterStopsClimbing)
{
    // Doubles are 2 apart here, so -(2^53 + 4) + 1 falls midway between two of them, and rounding
    // to even gives the old value back.
    ok("9007199254740996", "0", "1"); // 2^53 + 4: t + 1 rounds back to t
    plotter.tick();
    EXPECT_EQ(plotter.state().t, -9007199254740996.0);

    // Here the tie goes the other way: -(2^53 + 2) + 1 lies midway between -(2^53 + 2) and -2^53,
    // and the even neighbour is -2^53.
    ok("9007199254740994", "0", "1"); // 2^53 + 2: one step of 2, then ones up to 2^53
    plotter.tick();
    EXPECT_EQ(plotter.state().t, -0x1p53);
    PlotState nearTop = plotter.state();
    // Ticking all the way up from -2^53 would take far too long, so the state is set just below
    // the top. The first tick reaches 2^53; after that 2^53 + 1 rounds back to 2^53, still below
    // the bound of 2^53 + 2.
    nearTop.t = 0x1p53 - 1;
    plotter.setState(nearTop);
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(plotter.tick());
    EXPECT_EQ(plotter.state().t, 0x1p53) << "stuck below tMax for ever";
    EXPECT_EQ(plotter.phase(), TracePhase::Tracing);
}

TEST_F(PlotterTest, AnErrorAtTheFirstPointLeavesTheStateAndFailsAgain)
{
    // -1e19 lies below -2^63, and 1e5120 is stored as infinity. ok() accepts both, so the error
    // appears only when a tick computes a pixel.
    for (const char *bound : {"1e19", "1e5120"}) {
        ok(bound, "1000", "50");
        const PlotState before = plotter.state();
        const auto picture = snapshot();
        // A failed tick leaves t and tMax as they were, so the phase stays Tracing and the next
        // tick fails at the same point.
        for (int i = 0; i < 3; ++i)
            EXPECT_THROW(plotter.tick(), EInvalidOp) << bound;
        EXPECT_EQ(plotter.state().t, before.t) << "the error comes before t advances";
        EXPECT_EQ(snapshot(), picture) << "nothing is drawn";
    }
    // The bound is harmless this time; it is b that pushes y past 2^63.
    ok("1000", "1000", "1e19");
    EXPECT_THROW(plotter.tick(), EInvalidOp);
    EXPECT_EQ(plotter.state().t, -1000);
}

TEST_F(PlotterTest, AnErrorAtTheSecondPointComesAfterTheMoveAndTheStep)
{
    // Near 2^63, y = b + a*b/s grows as |t| shrinks; with these values it crosses 2^63
    // between the first two points of the trace.
    ok("9003903333345573", "2147483647", "9223372034707293184");
    ASSERT_TRUE(box.messages.empty());
    const auto axes = snapshot();
    // A tick computes the first point, moves there, adds one to t, computes the second point and
    // then draws the line. A failure at the second point therefore keeps the move and the new t
    // but leaves no pixel.
    EXPECT_THROW(plotter.tick(), EInvalidOp);
    EXPECT_EQ(plotter.state().t, -9003903333345572.0) << "t advanced before the failing point";
    const Pixel first = CurvePixel(-9003903333345573.0, plotter.state(), 272, 296);
    const RasterCanvas &canvas = *image.raster();
    EXPECT_EQ((Pixel{canvas.currentX(), canvas.currentY()}), first) << "the move was made";
    EXPECT_EQ(snapshot(), axes) << "nothing is drawn";

    // The point that failed as the second one is now the first, so this error comes before the
    // step and t stays put from here on.
    EXPECT_THROW(plotter.tick(), EInvalidOp); // now at the first point of the tick
    EXPECT_EQ(plotter.state().t, -9003903333345572.0);
    EXPECT_EQ(snapshot(), axes);
}

TEST_F(PlotterTest, AcceptedOkShowsThePictureWithTheAxes)
{
    plotter.startOver(); // hides the picture
    ok("1000", "1000", "50");
    EXPECT_TRUE(image.isImageVisible());
    // The horizontal axis keeps a margin of ten pixels on both sides, columns 10 to 534. The
    // vertical one has its margin at the top and runs down to the last row.
    for (int x = 0; x < 545; ++x)
        EXPECT_EQ(pixel(x, 296), x >= 10 && x <= 534 ? clYellow : clWhite) << x;
    for (int y = 0; y < 593; ++y)
        EXPECT_EQ(pixel(272, y), y >= 10 ? clYellow : clWhite) << y;
    // 525 pixels across and 583 down, less the crossing at (272, 296), which belongs to both axes.
    EXPECT_EQ(countPixels(clYellow), 525 + 583 - 1);
    EXPECT_EQ(image.raster()->penColor(), clYellow);
    EXPECT_EQ(image.raster()->penWidth(), 1);
}

TEST_F(PlotterTest, AxesAreDrawnOverEarlierCurves)
{
    ok("1000", "1000", "50");
    traceToEnd();
    plotter.addGraph();
    ok("1000", "-1000", "50");
    // (272, 191) is the top of the first curve and lies in the column of the vertical axis, so the
    // second ok() paints over it. (73, 287) is on neither axis.
    EXPECT_EQ(pixel(272, 191), clYellow) << "the new axis lies on the old curve";
    EXPECT_EQ(pixel(73, 287), clBlack) << "the old curve stays";
}

TEST_F(PlotterTest, AcceptedBoundsThatTraceNothing)
{
    // A lone point is read as zero. None of these bounds is an error: the axes appear, but with
    // tMax at or below zero the ticks have nothing to draw.
    for (const char *bound : {"-5", ".", "0"}) {
        ok(bound, "1000", "50");
        EXPECT_TRUE(box.messages.empty()) << bound;
        EXPECT_TRUE(image.isImageVisible());
        EXPECT_EQ(countPixels(clYellow), 525 + 583 - 1);
        EXPECT_EQ(plotter.phase(), TracePhase::Idle);
    }
}

// The stored state and the message after one OK, starting from a finished earlier graph.
struct OkCase
{
    friend void PrintTo(const OkCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::string t, a, b;
    std::optional<double> tMax; // nullopt: unchanged
    std::optional<double> t0;   // t; nullopt: unchanged
    std::optional<std::int32_t> aValue;
    std::optional<double> bValue;
    const char *message; // nullptr: no message
    // When set, ok() must throw EOverflow and show no message.
    bool overflow;
    // True for an accepted entry: the axes are drawn and the hidden picture is shown again.
    bool axes;
};

class OkOutcome : public PlotterTest, public testing::WithParamInterface<OkCase>
{
};

// ok() works through the fields in order: it stores the bound and checks it, sets t to minus the
// bound, then stores and checks a, then b. The first bad field ends the run, so earlier values
// stay changed and later ones keep their old contents.
TEST_P(OkOutcome, StoresEachValueBeforeCheckingIt)
{
    const OkCase &c = GetParam();
    ok("100", "500", "-20");
    traceToEnd();
    plotter.addGraph();
    // Wipes and hides the picture, so that visibility and pixels show afterwards whether ok() got
    // as far as the axes.
    plotter.startOver();
    const PlotState before = plotter.state(); // t = 1000, tMax = 0, a = 500, b = -20
    const auto picture = snapshot();

    enter(c.t, c.a, c.b);
    // Keeps this value when ok() throws, and its message is the empty string, which is what the
    // overflow rows expect.
    RejectedEntry rejected = RejectedEntry::None;
    if (c.overflow)
        EXPECT_THROW(plotter.ok(), EOverflow);
    else
        rejected = plotter.ok();

    const PlotState &s = plotter.state();
    EXPECT_EQ(s.tMax, c.tMax.value_or(before.tMax));
    EXPECT_EQ(s.t, c.t0.value_or(before.t));
    EXPECT_EQ(s.a, c.aValue.value_or(before.a));
    EXPECT_EQ(s.b, c.bValue.value_or(before.b));
    if (c.message)
        EXPECT_EQ(box.messages, std::vector<std::string>{c.message});
    else
        EXPECT_TRUE(box.messages.empty());
    // The entry is told beside the message, so that no caller reads it out of the text.
    EXPECT_EQ(rejectionMessage(rejected), c.message ? c.message : "");
    EXPECT_EQ(image.isImageVisible(), c.axes);
    if (!c.axes)
        EXPECT_EQ(snapshot(), picture) << "a rejected entry leaves the picture alone";
    else
        EXPECT_EQ(countPixels(clYellow), 525 + 583 - 1);
}

// A rejected text still stores what was read of it: "1,5" leaves 1, "3x" leaves 3, "abc" leaves 0,
// and 2147483648 wraps to INT32_MIN. A value too large for a double throws before it is stored,
// even if the text would also be rejected, as in Edit1RejectedTooLarge. 1e5120 does not throw but
// stores infinity.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OkOutcome,
    testing::Values(
        OkCase{"Edit1Empty", "", "7", "3", 0.0, {}, {}, {}, kEdit1Message.c_str(), false, false},
        OkCase{"Edit1Comma", "1,5", "7", "3", 1.0, {}, {}, {}, kEdit1Message.c_str(), false, false},
        OkCase{"Edit1TrailingSpace", "12 ", "7", "3", 12.0, {}, {}, {}, kEdit1Message.c_str(), false,
               false},
        OkCase{"Edit2Fraction", "40", "1000.0", "3", 40.0, -40.0, 1000, {}, kEdit2Message.c_str(),
               false, false},
        OkCase{"Edit2Word", "40", "abc", "3", 40.0, -40.0, 0, {}, kEdit2Message.c_str(), false, false},
        OkCase{"Edit2TwoToThe31", "40", "2147483648", "3", 40.0, -40.0, INT32_MIN, {},
               kEdit2Message.c_str(), false, false},
        OkCase{"Edit3Zero", "40", "7", "0", 40.0, -40.0, 7, 0.0, kEdit3Message.c_str(), false, false},
        OkCase{"Edit3NegativeZero", "40", "7", "-0", 40.0, -40.0, 7, 0.0, kEdit3Message.c_str(), false,
               false},
        OkCase{"Edit3ZeroExponent", "40", "7", "0e7", 40.0, -40.0, 7, 0.0, kEdit3Message.c_str(), false,
               false},
        OkCase{"Edit3Point", "40", "7", ".", 40.0, -40.0, 7, 0.0, kEdit3Message.c_str(), false, false},
        OkCase{"Edit3BelowDouble", "40", "7", "1e-400", 40.0, -40.0, 7, 0.0, kEdit3Message.c_str(),
               false, false},
        OkCase{"Edit3Rejected", "40", "7", "3x", 40.0, -40.0, 7, 3.0, kEdit3Message.c_str(), false,
               false},
        OkCase{"AllAccepted", "40", "7", "3", 40.0, -40.0, 7, 3.0, nullptr, false, true},
        OkCase{"Edit3Subnormal", "40", "7", "1e-320", 40.0, -40.0, 7, 1e-320, nullptr, false,
               true},
        OkCase{"Edit2Hex", "40", "$10", "3", 40.0, -40.0, 16, 3.0, nullptr, false, true},
        OkCase{"Edit1Infinite", "1e5120", "7", "3", kInf, -kInf, 7, 3.0, nullptr, false, true},
        OkCase{"Edit1TooLargeForADouble", "1e400", "7", "3", {}, {}, {}, {}, nullptr, true,
               false},
        OkCase{"Edit1RejectedTooLarge", "1" + std::string(400, '0') + "x", "7", "3", {}, {}, {},
               {}, nullptr, true, false},
        OkCase{"Edit3TooLargeForADouble", "40", "7", "1e400", 40.0, -40.0, 7, {}, nullptr, true,
               false}),
    RowName());

TEST_F(PlotterTest, TicksTraceWhatARejectedRunLeftWhileTheBoxIsOpen)
{
    ok("1000", "1000", "50");
    traceToEnd();
    plotter.addGraph();
    long tracedDuringBox = 0;
    // Stops after 100 segments, so that the trace is still under way when the box closes and ok()
    // returns.
    box.whileOpen = [&] { tracedDuringBox = traceToEnd(100); };
    // "abc" stores 0 in a and ends the run, so b keeps the 50 of the former graph. The bound and t
    // were already set, which makes the phase Tracing while the box is open.
    ok("1000", "abc", "");
    EXPECT_EQ(box.messages, std::vector<std::string>{kEdit2Message});
    EXPECT_EQ(tracedDuringBox, 100) << "the curve grows behind the box";
    EXPECT_EQ(plotter.state().a, 0);
    EXPECT_EQ(traceToEnd() + 100, 2000);
    // a = 0 and b = 50: the line y = 50, five pixels above the centre.
    for (int x = 174; x <= 370; ++x)
        EXPECT_EQ(pixel(x, 291), clBlack) << x;
}

TEST_F(PlotterTest, ARejectedBoundResumesTheFormerCurveFromTheLeftOverT)
{
    ok("1000", "1000", "50");
    traceToEnd();
    plotter.addGraph();
    ok("12 ", "", ""); // rejected, but stores 12
    EXPECT_EQ(box.messages, std::vector<std::string>{kEdit1Message});
    EXPECT_EQ(plotter.state().t, -1000);
    // The bound was rejected before t could be reset, so t keeps the -1000 that addGraph() left.
    // Going from there to 12 takes 1012 steps of one, even though the entry was refused.
    EXPECT_EQ(traceToEnd(), 1012) << "from -1000 up to 12 with the former a and b";
}

TEST_F(PlotterTest, StartOverStopsWipesHidesAndEmpties)
{
    ok("1000", "1000", "50");
    for (int i = 0; i < 700; ++i)
        plotter.tick();
    plotter.startOver();
    const PlotState &s = plotter.state();
    // After 700 ticks t was -300. startOver() sets t to minus the bound and only then clears the
    // bound; in the other order t would become 0. The values of a and b are kept.
    EXPECT_EQ(s.t, -1000);
    EXPECT_EQ(s.tMax, 0);
    EXPECT_EQ(s.a, 1000);
    EXPECT_EQ(s.b, 50);
    EXPECT_EQ(edit1.text() + edit2.text() + edit3.text(), "");
    EXPECT_EQ(focus, 1);
    EXPECT_FALSE(image.isImageVisible());
    EXPECT_EQ(image.repaintCount(), 1) << "the white picture is put on the screen at once";
    EXPECT_EQ(countPixels(clWhite), 545 * 593);
    EXPECT_EQ(plotter.phase(), TracePhase::Idle);

    plotter.startOver(); // twice in a row
    // The bound is already zero by now, so its negation puts t at zero.
    EXPECT_EQ(plotter.state().t, 0);
    EXPECT_EQ(plotter.state().tMax, 0);

    ok("", "", "");
    EXPECT_EQ(box.messages, std::vector<std::string>{kEdit1Message});
    EXPECT_FALSE(image.isImageVisible()) << "an empty bound keeps the picture hidden";
}

TEST_F(PlotterTest, StartOverBeforeAnyOkCreatesTheWhiteRaster)
{
    plotter.startOver();
    // Wiping needs a canvas, so startOver() creates the raster, whereas addGraph() leaves it
    // uncreated.
    ASSERT_TRUE(image.hasRaster());
    EXPECT_EQ(countPixels(clWhite), 545 * 593);
    EXPECT_EQ(plotter.state().t, 0);
    EXPECT_FALSE(image.isImageVisible());
}

TEST_F(PlotterTest, AddGraphKeepsThePictureAndTheBound)
{
    ok("1000", "1000", "50");
    for (int i = 0; i < 700; ++i)
        plotter.tick();
    const auto partial = snapshot();
    const Color pen = image.raster()->penColor();
    plotter.addGraph();
    // addGraph() sets t to -1000 whatever the bound was, as the test without a prior ok() also
    // shows.
    EXPECT_EQ(plotter.state().t, -1000.0);
    EXPECT_EQ(plotter.state().tMax, 0);
    EXPECT_EQ(plotter.state().a, 1000);
    EXPECT_EQ(plotter.state().b, 50);
    // The bound's text stays for the next curve, so the focus moves on to the second field, the
    // first one emptied.
    EXPECT_EQ(edit1.text(), "1000");
    EXPECT_EQ(edit2.text() + edit3.text(), "");
    EXPECT_EQ(focus, 2);
    EXPECT_TRUE(image.isImageVisible());
    EXPECT_EQ(snapshot(), partial);
    EXPECT_EQ(image.raster()->penColor(), pen);
    plotter.tick();
    EXPECT_EQ(snapshot(), partial) << "tracing has stopped";

    edit2.setText("-1000");
    edit3.setText("50");
    // The text kept in the first field is parsed again, which restores tMax to 1000 and starts t
    // from -1000.
    plotter.ok(); // Edit1 left as it was
    EXPECT_EQ(plotter.state().t, -1000);
    EXPECT_EQ(traceToEnd(), 2000);
    EXPECT_EQ(pixel(272, 391), clBlack) << "the new curve";
    EXPECT_EQ(pixel(73, 287), clBlack) << "over the old one";
}

TEST_F(PlotterTest, AddGraphBeforeAnyOkTouchesNoPicture)
{
    plotter.addGraph();
    EXPECT_EQ(plotter.state().t, -1000.0);
    EXPECT_EQ(plotter.state().tMax, 0);
    EXPECT_FALSE(image.hasRaster());
}

TEST_F(PlotterTest, ATraceFirstCreatingTheRasterDrawsOnWhiteWithoutAxes)
{
    // The values are t, tMax, a and b in that order. Setting the state directly skips ok(), so no
    // axes are drawn and the first tick has to create the raster.
    plotter.setState(PlotState{-1000, 1000, 1000, 50});
    plotter.tick();
    ASSERT_TRUE(image.hasRaster());
    EXPECT_EQ(countPixels(clYellow), 0);
    // These are the pixels of the two-by-two dot that the first segment leaves.
    EXPECT_EQ(countPixels(clBlack), 4);
}

// Writes down what the plotter tells its observers, one line an event.
class EventLog : public PlotObserver
{
public:
    void commandStarting(Command command, const EntryTexts &texts) override
    {
        // The texts arrive as they were before the command ran, so "add" and "start over" still
        // log what they are about to empty.
        lines.push_back(name(command) + " starts " + texts.edit1 + "/" + texts.edit2 + "/" +
                        texts.edit3);
    }
    void commandFinished(Command command, const CommandOutcome &outcome, const PlotState &before,
                         const PlotState &after) override
    {
        lines.push_back(name(command) + " ends" +
                        (outcome.rejected != RejectedEntry::None ? " rejected" : "") +
                        (outcome.error ? std::string(" ") + mathErrorText(*outcome.error) : "") +
                        (outcome.curveGoesOn ? ", curve goes on" : "") +
                        (before.tMax != after.tMax ? ", bound changed" : ""));
    }
    void tickStarting(const PlotState &) override { ++ticksStarted; }
    void ticked(const TickOutcome &outcome, const PlotState &before,
                const PlotState &after) override
    {
        // Indexed by outcome.kind, so the words must stay in the order of the enumerators of
        // TickOutcome.
        static const char *const kinds[] = {"idle", "drew", "at finished point", "failed"};
        // A tick with no change in t logs no "t moved", which covers idle and finished ticks and
        // an error at the first point.
        lines.push_back(
            std::string("tick ") + kinds[outcome.kind] +
            (outcome.error ? std::string(" ") + mathErrorText(*outcome.error) : "") +
            (outcome.kind == TickOutcome::Drew && !outcome.curveGoesOn ? ", new curve" : "") +
            (before.t != after.t ? ", t moved" : ""));
    }
    static std::string name(Command command)
    {
        return command == Command::Ok ? "OK" : command == Command::AddGraph ? "add" : "start over";
    }
    std::vector<std::string> lines;
    int ticksStarted = 0;
};

// Each command and tick reaches every observer as it happens: what a box runs while OK is open
// comes between its start and its end, and an error is told before it is raised again.
TEST_F(PlotterTest, ObserversHearEveryCommandAndTick)
{
    EventLog log, second;
    plotter.addObserver(&log);
    plotter.addObserver(&second);
    ok("2", "5", "5");
    // From -2 to 2 takes four segments; the last two ticks find the curve finished.
    for (int k = 0; k < 6; ++k)
        plotter.tick();
    box.whileOpen = [&] { plotter.tick(); };
    // The bound goes from 2 to 2, so the end of this command reports no change of it. The tick
    // made by the box is logged between the start and the end.
    ok("2", "x", "5"); // rejected, but t starts again from -2 behind the box
    box.whileOpen = nullptr;
    plotter.addGraph();
    plotter.tick();
    enter("1e400", "7", "3");
    // The end is logged with the error although ok() throws, and the bound stays 0 because nothing
    // was stored.
    EXPECT_THROW(plotter.ok(), EOverflow);
    ok("1e19", "1", "1");
    EXPECT_THROW(plotter.tick(), EInvalidOp);
    // Removed before the last command, so this observer misses its start and end lines, the
    // difference of 2 checked below.
    plotter.removeObserver(&second);
    plotter.startOver();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "OK starts 2/5/5",
                             "OK ends, bound changed",
                             "tick drew, new curve, t moved",
                             "tick drew, t moved",
                             "tick drew, t moved",
                             "tick drew, t moved", // now finished
                             "tick at finished point",
                             "tick at finished point",
                             "OK starts 2/x/5",
                             "tick drew, new curve, t moved",
                             "OK ends rejected, curve goes on",
                             "add starts 2/x/5",
                             "add ends, bound changed",
                             "tick idle",
                             "OK starts 1e400/7/3",
                             "OK ends Floating point overflow",
                             "OK starts 1e19/1/1",
                             "OK ends, bound changed",
                             "tick failed Invalid floating point operation",
                             "start over starts 1e19/1/1",
                             "start over ends, bound changed",
                         }));
    // Six ticks after the first OK, one inside the box, one after addGraph() and the one that
    // fails make nine; a failing tick is announced as well.
    EXPECT_EQ(log.ticksStarted, 9);
    EXPECT_EQ(second.lines.size(), log.lines.size() - 2);
}

} // namespace
