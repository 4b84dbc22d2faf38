// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rastercanvas.h"

#include "muldiv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace konchoida {

// Draws lines and fills on small canvases and checks both the pixels and the dirty rectangle
// against one list of expected rectangles. That list is either written out in a case table or
// built pixel by pixel from referenceCovers, which decides membership by an inequality and so
// shares no stepping logic with a line drawer. expectPixels reads the list as a set of painted
// pixels, and boundingBox reduces it to the rectangle the canvas should report. Each case draws on
// a fresh canvas, because both checks assume a white raster and nothing dirty beforehand. One
// further test bounds the time taken by huge lines instead.
static void PrintTo(const Rect &r, std::ostream *os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The three bytes differ, so a swapped colour channel cannot compare equal.
constexpr Color kPen = 0x123456;

struct Point
{
    std::int32_t x;
    std::int32_t y;
};

// GoogleTest appends this to the test name, so row names must be unique within a suite and limited
// to letters, digits and underscores.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &row)
{
    return row.param.name;
}

// Right and bottom are exclusive, so an empty or inverted rectangle covers nothing; overlapping
// rectangles are harmless.
bool covers(const std::vector<Rect> &rects, int x, int y)
{
    for (const Rect &r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

Rect boundingBox(const std::vector<Rect> &rects)
{
    Rect box;
    for (const Rect &r : rects) {
        // The first rectangle replaces the empty box instead of being merged, since merging would
        // stretch the result to the empty box's own coordinates. An empty list therefore returns a
        // default Rect, which is what an untouched canvas is compared with.
        if (box.isEmpty()) {
            box = r;
            continue;
        }
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    }
    return box;
}

// Every pixel must be the expected colour (with an opaque alpha) exactly where expected.
void expectPixels(const RasterCanvas &canvas, const std::vector<Rect> &where, Color color)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Rows are read as tightly packed: the stride is the width, with no padding.
            const std::uint32_t word = canvas.bits()[y * canvas.width() + x];
            const std::uint32_t expected = 0xFF000000u | (covers(where, x, y) ? color : clWhite);
            // A mismatch ends only this helper, not the calling test, which carries on with its
            // remaining checks.
            ASSERT_EQ(word, expected) << "at (" << x << ", " << y << ")";
        }
}

struct LineCase
{
    const char *name;
    int width;
    int height;
    int penWidth;
    Point from;
    Point to;
    // Already clipped to the raster, because its bounding box is also compared with the dirty
    // rectangle. Empty means nothing is drawn.
    std::vector<Rect> covered;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineCoverage : public testing::TestWithParam<LineCase>
{
};

TEST_P(LineCoverage, SetsExactlyThesePixels)
{
    const LineCase &c = GetParam();
    RasterCanvas canvas(c.width, c.height);
    canvas.setPenColor(kPen);
    canvas.setPenWidth(c.penWidth);
    canvas.moveTo(c.from.x, c.from.y);
    canvas.lineTo(c.to.x, c.to.y);

    expectPixels(canvas, c.covered, kPen);
    EXPECT_EQ(canvas.dirtyRect(), boundingBox(c.covered));
    // The pen position must be the requested end, not the clipped one: verticalAxis ends at y =
    // 603 on a raster 593 high.
    EXPECT_EQ(canvas.currentX(), c.to.x);
    EXPECT_EQ(canvas.currentY(), c.to.y);
}

// With width 1 the end pixel is left out; a wider pen places a square at each centre pixel, the
// end included, with that pixel as its top left corner. So width2BothEnds, from x = 1 to 4 on row
// 1, covers columns 1 to 5 and rows 1 to 2, and fullRangeColumnUpward at x = -1 still paints
// column 0.
INSTANTIATE_TEST_SUITE_P(
    RasterCanvas, LineCoverage,
    testing::Values(
        // The axes of the 545 x 593 picture: the end pixel stays undrawn, the vertical axis
        // runs off the bottom edge.
        LineCase{"horizontalAxis", 545, 593, 1, {10, 296}, {535, 296}, {{10, 296, 535, 297}}},
        LineCase{"verticalAxis", 545, 593, 1, {272, 10}, {272, 603}, {{272, 10, 273, 593}}},
        LineCase{"zeroLengthWidth1", 8, 8, 1, {3, 3}, {3, 3}, {}},
        LineCase{"zeroLengthWidth2Dot", 8, 8, 2, {3, 5}, {3, 5}, {{3, 5, 5, 7}}},
        LineCase{"dotAtBottomRightCorner", 8, 8, 2, {7, 7}, {7, 7}, {{7, 7, 8, 8}}},
        // Exact halves of the minor coordinate round up, in both directions.
        // clang-format off
        LineCase{"halvesRoundUp", 8, 8, 1, {0, 0}, {4, 2},
                 {{0, 0, 1, 1}, {1, 1, 2, 2}, {2, 1, 3, 2}, {3, 2, 4, 3}}},
        LineCase{"halvesRoundUpReversed", 8, 8, 1, {4, 2}, {0, 0},
                 {{4, 2, 5, 3}, {3, 2, 4, 3}, {2, 1, 3, 2}, {1, 1, 2, 2}}},
        LineCase{"diagonal", 8, 8, 1, {5, 0}, {1, 4},
                 {{5, 0, 6, 1}, {4, 1, 5, 2}, {3, 2, 4, 3}, {2, 3, 3, 4}}},
        // clang-format on
        LineCase{"width2BothEnds", 8, 8, 2, {1, 1}, {4, 1}, {{1, 1, 6, 3}}},
        LineCase{"width3Square", 8, 8, 3, {2, 2}, {2, 2}, {{2, 2, 5, 5}}},
        LineCase{"fullyOutside", 8, 8, 2, {-10, -3}, {20, -2}, {}},
        LineCase{"fullRangeRow", 8, 8, 1, {kMin, 6}, {kMax, 6}, {{0, 6, 8, 7}}},
        LineCase{"fullRangeColumnUpward", 8, 8, 2, {-1, kMax}, {-1, kMin}, {{0, 0, 1, 8}}}),
    caseName<LineCase>);

// Whether (x, y) lies on the centre line from `a` to `b` (the end included), tested by the
// rounding inequality rather than by computing the line.
bool onCentreLine(Point a, Point b, std::int64_t x, std::int64_t y)
{
    // Widened before subtracting: kMax - kMin is 4294967295, which overflows 32 bits.
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
    const std::int64_t along = xMajor ? x - a.x : y - a.y;
    const std::int64_t across = xMajor ? y - a.y : x - a.x;
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    if (n == 0)
        return along == 0 && across == 0;
    // Counts steps from `a` towards `b` whatever the direction, so one inequality serves both;
    // anything outside 0 to n lies beyond an end.
    const std::int64_t i = dMajor < 0 ? -along : along;
    if (i < 0 || i > n)
        return false;
        // across = round-half-up(i * dMinor / n)  <=>  -n <= 2 * (i * dMinor - across * n) < n
#ifdef __SIZEOF_INT128__
    __extension__ typedef __int128 Wide;
    // Both factors can approach 2^32, so the product can exceed 64 signed bits. For (0, 0) to (4,
    // 2) at x = 1, n is 4 and the exact y is 0.5: y = 1 gives 2 * (2 - 4) = -4, which is accepted,
    // while y = 0 gives 4, which is not. The closed lower and open upper bound are what make
    // halves round up.
    const Wide twice = 2 * (Wide{i} * dMinor - Wide{across} * n);
    return -n <= twice && twice < n;
#else
    // Without a 128-bit integer (32-bit x86), the long division that MulDiv's tests hold to it.
    return across == floorMulAddDiv(2 * i, dMinor, n, 2 * n);
#endif
}

bool referenceCovers(Point a, Point b, int penWidth, int x, int y)
{
    // Leaving out the end also makes a zero-length line of width 1 cover nothing.
    if (penWidth == 1)
        return !(x == b.x && y == b.y) && onCentreLine(a, b, x, y);
    // Searches backwards for a centre pixel whose square reaches (x, y). With width 2 and a dot at
    // (3, 5), pixel (4, 6) tries columns 3 to 4 and rows 5 to 6 and finds it.
    for (int cy = y - penWidth + 1; cy <= y; ++cy)
        for (int cx = x - penWidth + 1; cx <= x; ++cx)
            if (onCentreLine(a, b, cx, cy))
                return true;
    return false;
}

// Carries no expected pixels; the test derives them from referenceCovers.
struct ClipCase
{
    const char *name;
    int penWidth;
    Point from;
    Point to;
};

void PrintTo(const ClipCase &c, std::ostream *os)
{
    *os << c.name;
}

class Clipping : public testing::TestWithParam<ClipCase>
{
};

TEST_P(Clipping, MatchesUnclippedLineInsideRaster)
{
    const ClipCase &c = GetParam();
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    RasterCanvas canvas(kWidth, kHeight);
    canvas.setPenColor(kPen);
    canvas.setPenWidth(c.penWidth);
    canvas.moveTo(c.from.x, c.from.y);
    canvas.lineTo(c.to.x, c.to.y);

    std::vector<Rect> expected;
    // Asks about each of the 1200 raster pixels rather than walking the line, so the cost does not
    // grow with the line's length.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (referenceCovers(c.from, c.to, c.penWidth, x, y))
                expected.push_back({x, y, x + 1, y + 1});
    expectPixels(canvas, expected, kPen);
    EXPECT_EQ(canvas.dirtyRect(), boundingBox(expected));
}

// Two rows must leave the canvas untouched. passesJustAbove paints rows -2 and -1 only, and on
// missesCornerDiagonally x + y is -1 throughout, so x and y are never both inside.
INSTANTIATE_TEST_SUITE_P(
    RasterCanvas, Clipping,
    testing::Values(ClipCase{"shallowThroughRaster", 1, {-1000, -7}, {1000, 40}},
                    ClipCase{"steepThroughRaster", 2, {-3, -900}, {50, 900}},
                    ClipCase{"fullRangeDiagonal", 1, {kMin, kMin}, {kMax, kMax}},
                    ClipCase{"fullRangeAntiDiagonal", 2, {kMin, kMax}, {kMax, kMin}},
                    ClipCase{"fullRangeShallow", 1, {kMin, -3}, {kMax, 33}},
                    ClipCase{"fullRangeSteepReversed", 2, {45, kMax}, {-7, kMin}},
                    ClipCase{"farAwayEndingInside", 1, {kMax, kMax - 3}, {20, 12}},
                    ClipCase{"insideToFarAway", 2, {20, 12}, {kMin, kMax}},
                    ClipCase{"width2StraddlesLeftEdge", 2, {-1, 5}, {-1, 20}},
                    ClipCase{"width2StraddlesTopEdge", 2, {-30, -1}, {70, 0}},
                    ClipCase{"width2LeavesOverLeftEdge", 2, {52, 3}, {-23, 8}},
                    ClipCase{"width5ClippedCorner", 5, {-3, -2}, {41, 31}},
                    ClipCase{"passesJustAbove", 2, {kMin, -2}, {kMax, -2}},
                    ClipCase{"missesCornerDiagonally", 1, {-20, 19}, {1, -2}}),
    caseName<ClipCase>);

// Short lines in every direction, starting inside, outside or on the edge of the raster, as
// the tracing draws them: the stepped rasterisation must cover exactly the reference pixels.
TEST(RasterCanvas, ShortLinesInEveryDirectionMatchTheReference)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    // The fixed seed makes a run repeatable, but the standard leaves the distributions' algorithm
    // open, so another standard library may draw different lines.
    std::mt19937 random(545593);
    std::uniform_int_distribution<int> x(-25, kWidth + 25);
    std::uniform_int_distribution<int> y(-25, kHeight + 25);
    std::uniform_int_distribution<int> near(-4, 4);
    for (int k = 0; k < 400; ++k) {
        // Braces guarantee that x is drawn before y; function arguments would leave the order
        // open.
        const Point from{x(random), y(random)};
        // Odd rounds end at most 4 pixels away on each axis, zero length included; even rounds end
        // anywhere in the range.
        const Point to = k % 2 ? Point{from.x + near(random), from.y + near(random)}
                               : Point{x(random), y(random)};
        // Widths cycle through 1, 2 and 3, so six consecutive rounds pair each width with both
        // kinds of line.
        const int penWidth = 1 + k % 3;
        RasterCanvas canvas(kWidth, kHeight);
        canvas.setPenColor(kPen);
        canvas.setPenWidth(penWidth);
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(to.x, to.y);
        std::vector<Rect> expected;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px)
                if (referenceCovers(from, to, penWidth, px, py))
                    expected.push_back({px, py, px + 1, py + 1});
        SCOPED_TRACE("from (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" +
                     std::to_string(to.x) + ", " + std::to_string(to.y) + "), pen " +
                     std::to_string(penWidth));
        expectPixels(canvas, expected, kPen);
        // One rectangle for the whole line, the union of its pixels: no more, no less.
        EXPECT_EQ(canvas.dirtyRect(), boundingBox(expected));
        // Stops at the first bad line. The check is needed because the assertion in expectPixels
        // returns only from that helper.
        if (HasFailure())
            return;
    }
}

TEST(RasterCanvas, HugeLinesCostOnlyTheirVisiblePart)
{
    RasterCanvas canvas(545, 593);
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 100; ++k) {
        // Shifting both ends by k keeps the line centred near the origin, so it still crosses the
        // raster while its slope changes slightly.
        canvas.moveTo(kMin, kMin + k);
        canvas.lineTo(kMax, kMax - k);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Walking the whole 2^32 steps would take seconds per line.
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

struct FillCase
{
    const char *name;
    Rect rect;
    // What should remain after clipping to the 10 x 7 raster; {} stands for nothing painted.
    Rect covered;
};

void PrintTo(const FillCase &c, std::ostream *os)
{
    *os << c.name;
}

class FillRect : public testing::TestWithParam<FillCase>
{
};

TEST_P(FillRect, FillsClippedExclusiveRectangle)
{
    const FillCase &c = GetParam();
    RasterCanvas canvas(10, 7);
    canvas.setBrushColor(clRed);
    canvas.fillRect(c.rect);
    expectPixels(canvas, {c.covered}, clRed);
    // An empty fill must leave exactly the default Rect, not an empty rectangle at the clipped
    // position.
    EXPECT_EQ(canvas.dirtyRect(), c.covered.isEmpty() ? Rect() : c.covered);
}

// An inverted rectangle paints nothing rather than being normalised: {6, 5, 2, 1} is not read as
// {2, 1, 6, 5}. outsideRight starts at column 10, the first one past the raster.
INSTANTIATE_TEST_SUITE_P(
    RasterCanvas, FillRect,
    testing::Values(FillCase{"inside", {2, 1, 5, 3}, {2, 1, 5, 3}},
                    FillCase{"wholeRaster", {0, 0, 10, 7}, {0, 0, 10, 7}},
                    FillCase{"spillsOverEveryEdge", {-4, -4, 12, 9}, {0, 0, 10, 7}},
                    FillCase{"extremes", {kMin, kMin, kMax, kMax}, {0, 0, 10, 7}},
                    FillCase{"empty", {3, 3, 3, 6}, {}}, FillCase{"inverted", {6, 5, 2, 1}, {}},
                    FillCase{"outsideRight", {10, 0, 20, 7}, {}}),
    caseName<FillCase>);

TEST(RasterCanvas, DirtyRectCollectsUntilTaken)
{
    RasterCanvas canvas(20, 20);
    // Moving alone must not mark anything dirty.
    canvas.moveTo(3, 4);
    EXPECT_TRUE(canvas.dirtyRect().isEmpty());

    canvas.lineTo(6, 4);
    canvas.moveTo(10, 12);
    canvas.lineTo(10, 15);
    canvas.lineTo(-100, 15);
    // The three lines contribute {3, 4, 6, 5}, {10, 12, 11, 15} and, clipped at the left edge, {0,
    // 15, 11, 16}; their union is the expected value.
    EXPECT_EQ(canvas.takeDirtyRect(), (Rect{0, 4, 11, 16}));
    EXPECT_TRUE(canvas.dirtyRect().isEmpty());

    // Continues from (-100, 15), the unclipped end of the previous line, and stays left of the
    // raster, so nothing new is collected.
    canvas.lineTo(-50, -60);
    EXPECT_TRUE(canvas.takeDirtyRect().isEmpty());
}

} // namespace
} // namespace konchoida
