// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawingrecord.h"
#include "plotter.h"
#include "rastercanvas.h"

#include "headlessplot.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace konchoida;
using konchoida::test::HeadlessPlot;

namespace {

// Checks that a DrawingRecord attached to a RasterCanvas keeps as vectors what is drawn there. The
// first table draws a few strokes and fills and compares the ground colour and the items,
// polylines and filled rectangles in drawing order. The later tests record whole plots, draw the
// record onto a fresh raster and compare the pixels, or look at the number and ends of the
// vertices. The record has the size of its canvas and must be attached before drawing starts,
// since it gets only what is drawn while attached.
struct RecordCase
{
    std::string name;
    std::function<void(RasterCanvas &)> draw;
    // The colour under all items: white at first, then that of the last fill that covered the
    // whole raster.
    Color ground;
    std::vector<DrawnItem> items;
};

class RecordTable : public testing::TestWithParam<RecordCase>
{
};

// Lines between vertices beyond one side of the page (by more than the pen can reach) stay
// beyond it, so the record drops the vertices in the middle of such a run.
TEST_P(RecordTable, KeepsWhatWasDrawnAsVectors)
{
    // Points with x from 0 to 19 and y from 0 to 9 are on the page; the cases below go past these
    // edges on purpose.
    RasterCanvas canvas(20, 10);
    DrawingRecord record(20, 10);
    canvas.setRecord(&record);
    GetParam().draw(canvas);
    EXPECT_EQ(record.ground(), GetParam().ground);
    EXPECT_EQ(record.items(), GetParam().items);
}

const Color kBlue = 0x0000FF;

// A line is added to the polyline before it when it starts at that one's end with the same pen;
// otherwise it opens a new item. Rows without a pen setting expect the defaults, black and one
// wide.
INSTANTIATE_TEST_SUITE_P(
    Drawing, RecordTable,
    testing::Values(RecordCase{"SegmentsFromTheLastEndJoinOnePolyline",
                               [](RasterCanvas &c) {
                                   c.setPenWidth(2);
                                   c.moveTo(1, 1);
                                   c.lineTo(3, 4);
                                   // The pen already stands here, so the move does not break the
                                   // polyline.
                                   c.moveTo(3, 4);
                                   c.lineTo(6, 2);
                                   // A single vertex outside the page is kept: the visible part of
                                   // its line depends on where it lies.
                                   c.lineTo(-50, 7);
                               },
                               clWhite,
                               {Polyline{clBlack, 2, {{1, 1}, {3, 4}, {6, 2}, {-50, 7}}}}},
                    RecordCase{"AMoveElsewhereStartsANewPolyline",
                               [](RasterCanvas &c) {
                                   c.moveTo(1, 1);
                                   c.lineTo(3, 1);
                                   c.moveTo(5, 5);
                                   c.lineTo(5, 8);
                               },
                               clWhite,
                               {Polyline{clBlack, 1, {{1, 1}, {3, 1}}},
                                Polyline{clBlack, 1, {{5, 5}, {5, 8}}}}},
                    RecordCase{"AnotherPenStartsANewPolyline",
                               [](RasterCanvas &c) {
                                   c.moveTo(1, 1);
                                   c.lineTo(3, 1);
                                   c.setPenColor(kBlue);
                                   // A pen change opens a new polyline at the pen's position, so
                                   // (3, 1) ends the black line and also begins the blue one.
                                   c.lineTo(4, 1);
                                   c.setPenWidth(2);
                                   c.lineTo(5, 1);
                               },
                               clWhite,
                               {Polyline{clBlack, 1, {{1, 1}, {3, 1}}},
                                Polyline{kBlue, 1, {{3, 1}, {4, 1}}},
                                Polyline{kBlue, 2, {{4, 1}, {5, 1}}}}},
                    RecordCase{"ADotStaysADotAndRepeatsAddNothingLater",
                               [](RasterCanvas &c) {
                                   c.setPenWidth(2);
                                   c.moveTo(4, 4);
                                   // A line to its own start leaves a dot, kept as two equal
                                   // vertices. The same line once more adds nothing, and the next
                                   // real line goes on from the dot.
                                   c.lineTo(4, 4);
                                   c.lineTo(4, 4);
                                   c.lineTo(6, 4);
                                   c.lineTo(6, 4);
                               },
                               clWhite,
                               {Polyline{clBlack, 2, {{4, 4}, {4, 4}, {6, 4}}}}},
                    RecordCase{"AFillOfTheWholeRasterStartsOverOnItsColour",
                               [](RasterCanvas &c) {
                                   c.moveTo(1, 1);
                                   c.lineTo(3, 1);
                                   c.setBrushColor(kBlue);
                                   // Reaches past all four edges and so covers everything: the
                                   // earlier line is dropped and the fill becomes the ground
                                   // instead of an item. The pen stays at (3, 1), where the next
                                   // line starts.
                                   c.fillRect({-5, -5, 100, 100});
                                   c.lineTo(3, 3);
                               },
                               kBlue,
                               {Polyline{clBlack, 1, {{3, 1}, {3, 3}}}}},
                    RecordCase{"APartialFillIsKeptClipped",
                               [](RasterCanvas &c) {
                                   c.setBrushColor(kBlue);
                                   // Clipped to the 20 by 10 raster: left goes from -5 to 0 and
                                   // bottom from 30 to 10.
                                   c.fillRect({-5, 2, 4, 30});
                               },
                               clWhite,
                               {FilledRect{0, 2, 4, 10, kBlue}}},
                    RecordCase{"AFillOutsideTheRasterIsNothing",
                               [](RasterCanvas &c) {
                                   // Starts at x = 30, right of the last column, so nothing is
                                   // left after clipping.
                                   c.fillRect({30, 0, 40, 10});
                               },
                               clWhite,
                               {}},
                    RecordCase{"VerticesBeyondOneSideMerge",
                               [](RasterCanvas &c) {
                                   c.setPenWidth(2);
                                   c.moveTo(1, 1);
                                   c.lineTo(-10, 1);
                                   // Four vertices in a row lie left of the page. The first and
                                   // last, (-10, 1) and (-10, 8), fix the lines that leave and
                                   // enter it, so they stay; the two between them cannot touch a
                                   // pixel and go.
                                   c.lineTo(-20, 5);
                                   c.lineTo(-30, -20);
                                   c.lineTo(-10, 8);
                                   c.lineTo(2, 2);
                               },
                               clWhite,
                               {Polyline{clBlack, 2, {{1, 1}, {-10, 1}, {-10, 8}, {2, 2}}}}},
                    RecordCase{"AVertexBetweenTwoSidesStays",
                               [](RasterCanvas &c) {
                                   c.setPenWidth(2);
                                   c.moveTo(-10, -10);
                                   // This corner is above the page like the vertex before it and
                                   // right of the page like the one after, but no one side holds
                                   // all three. Without it the line from (-10, -10) to (30, 7)
                                   // would cross the page, passing x = 20 at y = 2.75.
                                   c.lineTo(30, -10);
                                   c.lineTo(30, 7);
                               },
                               clWhite,
                               {Polyline{clBlack, 2, {{-10, -10}, {30, -10}, {30, 7}}}}},
                    RecordCase{"AVertexThePenMayReachFromStays",
                               [](RasterCanvas &c) {
                                   c.setPenWidth(2);
                                   c.moveTo(-10, 3);
                                   // Left of the page like its neighbours, but only by 4, which
                                   // does not count as out of the pen's reach; 10 does.
                                   c.lineTo(-4, 5);
                                   c.lineTo(-10, 7);
                               },
                               clWhite,
                               {Polyline{clBlack, 2, {{-10, 3}, {-4, 5}, {-10, 7}}}}},
                    RecordCase{"NothingAfterTheRecordIsDetached",
                               [](RasterCanvas &c) {
                                   c.moveTo(1, 1);
                                   c.lineTo(2, 2);
                                   // The canvas still draws the next line, but the record ends at
                                   // (2, 2).
                                   c.setRecord(nullptr);
                                   c.lineTo(5, 5);
                               },
                               clWhite,
                               {Polyline{clBlack, 1, {{1, 1}, {2, 2}}}}}),
    RowName());

// Draws the record onto a fresh raster with the canvas's own operations.
RasterCanvas replay(const DrawingRecord &record)
{
    RasterCanvas canvas(record.width(), record.height());
    canvas.setBrushColor(record.ground());
    // The ground goes first, as it lies under every item; the items follow in their order because
    // later ones cover earlier ones.
    canvas.fillRect({0, 0, record.width(), record.height()});
    for (const DrawnItem &item : record.items()) {
        if (const auto *line = std::get_if<Polyline>(&item)) {
            canvas.setPenColor(line->color);
            canvas.setPenWidth(line->penWidth);
            // Needs at least one vertex, since front() of an empty vector is undefined. A dot has
            // two equal ones, so the loop draws it with one lineTo.
            canvas.moveTo(line->vertices.front().x, line->vertices.front().y);
            for (std::size_t i = 1; i < line->vertices.size(); ++i)
                canvas.lineTo(line->vertices[i].x, line->vertices[i].y);
        } else {
            const auto &fill = std::get<FilledRect>(item);
            canvas.setBrushColor(fill.color);
            canvas.fillRect({fill.left, fill.top, fill.right, fill.bottom});
        }
    }
    return canvas;
}

struct GraphsCase
{
    std::string name;
    // The bound, shared by all graphs of the row.
    std::string t;
    // The texts for a and b, one pair per graph.
    std::vector<std::pair<std::string, std::string>> graphs;
    std::size_t items; // two axes per graph and one polyline per curve
};

class RecordedPlot : public testing::TestWithParam<GraphsCase>
{
};

// The vectors carry the whole picture: drawn again they give the raster bit for bit.
TEST_P(RecordedPlot, ReplaysToTheSameRaster)
{
    HeadlessPlot<> plot;
    DrawingRecord record(plot.image.clientWidth(), plot.image.clientHeight());
    // Attached before the first OK, so the axes are in the record too.
    plot.image.canvas().setRecord(&record);
    bool first = true;
    for (const auto &[a, b] : GetParam().graphs) {
        // addGraph comes between graphs only; the first one goes onto the fresh plot.
        if (!first)
            plot.plotter.addGraph();
        first = false;
        plot.ok(GetParam().t, a, b);
        // Enough ticks for every curve here; a far-off one never ends by itself.
        plot.traceToEnd(2000);
    }
    // Two graphs give 2 * (2 + 1) = 6 items. More would mean that a curve had been broken into
    // several polylines.
    ASSERT_EQ(record.items().size(), GetParam().items);
    const RasterCanvas again = replay(record);
    const RasterCanvas &raster = *plot.image.raster();
    EXPECT_EQ(std::memcmp(again.bits(), raster.bits(),
                          sizeof(std::uint32_t) * raster.width() * raster.height()),
              0);
}

// The far-off row stops after the 2000 ticks allowed above, long before its bound.
INSTANTIATE_TEST_SUITE_P(
    Graphs, RecordedPlot,
    testing::Values(GraphsCase{"Recommended", "1000", {{"1000", "50"}}, 3},
                    GraphsCase{
                        "TwoGraphsWithAxesBetween", "300", {{"1000", "50"}, {"-400", "-20"}}, 6},
                    GraphsCase{"FarOffVerticesWrapped", "100000000000", {{"0", "1"}}, 3}),
    RowName());

// However long a curve runs far off the page, its record stays a few vertices.
TEST(RecordedPlot, FarOffCurveKeepsAFewVertices)
{
    HeadlessPlot<> plot;
    DrawingRecord record(plot.image.clientWidth(), plot.image.clientHeight());
    plot.image.canvas().setRecord(&record);
    plot.ok("100000000000", "0", "1");
    plot.tick(100'000);
    ASSERT_EQ(record.items().size(), 3u);
    // Items 0 and 1 are the axes and 2 is the curve. Its 100,000 segments must merge to three
    // vertices at most, so the record does not grow with the ticks.
    EXPECT_LE(std::get<Polyline>(record.items()[2]).vertices.size(), 3u);
}

TEST(RecordedPlot, RecommendedCurveIsOnePolylineFromEndToEnd)
{
    HeadlessPlot<> plot;
    DrawingRecord record(plot.image.clientWidth(), plot.image.clientHeight());
    plot.image.canvas().setRecord(&record);
    plot.ok("1000", "1000", "50");
    plot.traceToEnd();
    ASSERT_EQ(record.items().size(), 3u);
    // The axes are thin yellow lines that come before the curve, each a single line of two
    // vertices.
    EXPECT_EQ(std::get<Polyline>(record.items()[0]),
              (Polyline{clYellow, 1, {{10, 296}, {535, 296}}}));
    EXPECT_EQ(std::get<Polyline>(record.items()[1]),
              (Polyline{clYellow, 1, {{272, 10}, {272, 603}}}));
    const auto &curve = std::get<Polyline>(record.items()[2]);
    EXPECT_EQ(curve.color, clBlack);
    EXPECT_EQ(curve.penWidth, 2);
    // The two ends mirror each other about the vertical axis at x = 272: 272 - 199 = 73 and 272 +
    // 199 = 471, at the same height.
    EXPECT_EQ(curve.vertices.front(), (Vertex{73, 287}));
    EXPECT_EQ(curve.vertices.back(), (Vertex{471, 287}));
}

} // namespace
