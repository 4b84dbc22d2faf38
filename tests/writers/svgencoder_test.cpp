// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The SVG encoder, without Qt: what it writes for small drawings, and that its lines, sampled
// at pixel centres as a renderer does without smoothing, set exactly the raster's pixels.

#include "density.h"
#include "rastercanvas.h"
#include "svgencoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace konchoida {
namespace {

// The canvases and records compared here must have this size, as rendered() and rasterOf() index
// their pixels by it.
constexpr int kWidth = 545;
constexpr int kHeight = 593;
// The difference between these two, 4294967295, does not fit in a signed 32-bit integer, so
// clipping a line from one to the other needs wider arithmetic.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::string svgOf(const DrawingRecord &record)
{
    Bytes bytes;
    EXPECT_TRUE(encodeSvg(record, kLayoutDensity, bytes).ok());
    return std::string(bytes.begin(), bytes.end());
}

// The value of attribute `name` in the element that starts at `from`.
std::string attribute(const std::string &svg, std::size_t from, const std::string &name)
{
    const std::size_t end = svg.find('>', from);
    const std::size_t at = svg.find(' ' + name + "=\"", from);
    // The search runs on past the element's end, so a hit beyond it belongs to a later element and
    // counts as absent.
    if (at == std::string::npos || at > end)
        return {};
    const std::size_t start = at + name.size() + 3;
    return svg.substr(start, svg.find('"', start) - start);
}

// The data is compared as written, so another spelling of the same line counts as a difference.
struct Path
{
    std::string stroke;
    int width = 0;
    std::string data;
    bool operator==(const Path &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Path's namespace; without
// it a failure would show raw bytes.
void PrintTo(const Path &p, std::ostream *os)
{
    *os << p.stroke << '/' << p.width << " \"" << p.data << '"';
}

std::vector<Path> pathsOf(const std::string &svg)
{
    std::vector<Path> paths;
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1))
        paths.push_back({attribute(svg, at, "stroke"), std::stoi(attribute(svg, at, "stroke-width")),
                         attribute(svg, at, "d")});
    return paths;
}

// A renderer without smoothing, for the SVG this encoder writes: the ground, the rectangles,
// and the paths (M, h, v, l; round ends and joins) over every pixel whose centre lies within
// half the stroke's width of a piece.
std::vector<Color> rendered(const std::string &svg)
{
    // A colour that no drawing here uses, so a pixel the ground fails to cover differs from the
    // raster's.
    std::vector<Color> pixels(std::size_t(kWidth) * kHeight, 0x123456);
    const auto colour = [](const std::string &text) {
        return static_cast<Color>(std::stoul(text.substr(1), nullptr, 16));
    };
    // Rectangles after the first path would be passed over. In a picture without paths the second
    // find() gives npos, the greatest value, and all rectangles are painted.
    for (std::size_t at = svg.find("<rect"); at != std::string::npos && at < svg.find("<path");
         at = svg.find("<rect", at + 1)) {
        const auto number = [&](const char *name) {
            const std::string v = attribute(svg, at, name);
            return v.empty() ? 0 : std::stoi(v);
        };
        const int left = number("x"), top = number("y");
        const int right = left + number("width"), bottom = top + number("height");
        const Color fill = colour(attribute(svg, at, "fill"));
        // The right and bottom edges are left out. Nothing is clipped, so a rectangle must lie
        // inside the picture.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels[std::size_t(y) * kWidth + x] = fill;
    }
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1)) {
        const Color stroke = colour(attribute(svg, at, "stroke"));
        const double radius = std::stoi(attribute(svg, at, "stroke-width")) / 2.0;
        const std::string d = attribute(svg, at, "d");
        // Visits only the pixels around the piece, cut to the picture, and sets those near enough
        // to it. Later pieces paint over earlier ones, as in the raster.
        const auto piece = [&](double x0, double y0, double x1, double y1) {
            for (int y = std::max(0, int(std::floor(std::min(y0, y1) - radius)));
                 y <= std::min(kHeight - 1, int(std::max(y0, y1) + radius)); ++y)
                for (int x = std::max(0, int(std::floor(std::min(x0, x1) - radius)));
                     x <= std::min(kWidth - 1, int(std::max(x0, x1) + radius)); ++x) {
                    const double px = x + 0.5, py = y + 0.5, dx = x1 - x0, dy = y1 - y0;
                    const double length2 = dx * dx + dy * dy;
                    // The place of the nearest point along the piece, held between its ends, which
                    // is what makes the ends round. A piece of no length would divide by zero, so
                    // it counts as a point: "M301 301h0" at width 2 reaches the four centres at
                    // 300.5 and 301.5, each 0.71 away, and no others.
                    const double t =
                        length2 == 0
                            ? 0
                            : std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0);
                    const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                    if (ex * ex + ey * ey < radius * radius)
                        pixels[std::size_t(y) * kWidth + x] = stroke;
                }
        };
        std::size_t i = 0;
        const auto next = [&] {
            std::size_t used = 0;
            while (d[i] == ' ')
                ++i;
            const double v = std::stod(d.substr(i), &used);
            i += used;
            return v;
        };
        double x = 0, y = 0;
        char command = 0;
        while (i < d.size()) {
            if (std::isalpha(static_cast<unsigned char>(d[i])))
                command = d[i++];
            // The old position is kept beside the new one because a piece needs both ends. A move
            // draws nothing, which is why a lone pixel needs its "h0".
            double nx = x, ny = y;
            if (command == 'M') {
                x = next();
                y = next();
                continue;
            }
            if (command == 'h')
                nx += next();
            else if (command == 'v')
                ny += next();
            else {
                nx += next();
                ny += next();
            }
            piece(x, y, nx, ny);
            x = nx;
            y = ny;
        }
    }
    return pixels;
}

// Row by row, the same order as y * kWidth + x in rendered(), so the two vectors compare pixel for
// pixel.
std::vector<Color> rasterOf(const RasterCanvas &canvas)
{
    std::vector<Color> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(canvas.pixel(x, y));
    return pixels;
}

struct Line
{
    Color color;
    int pen;
    std::vector<Vertex> vertices;
};

struct SvgCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<Line> lines;
    std::vector<Path> expected;
};

class SvgEncoder : public testing::TestWithParam<SvgCase>
{
};

// One set of calls feeds both sides: the canvas sets its pixels and fills the record while
// drawing, so a difference can only arise between the record and the rendered SVG.
TEST_P(SvgEncoder, WritesTheLinesThroughTheRastersPixels)
{
    RasterCanvas canvas(kWidth, kHeight);
    DrawingRecord record(kWidth, kHeight);
    canvas.setRecord(&record);
    for (const Line &line : GetParam().lines) {
        canvas.setPenColor(line.color);
        canvas.setPenWidth(line.pen);
        canvas.moveTo(line.vertices.front().x, line.vertices.front().y);
        for (std::size_t i = 1; i < line.vertices.size(); ++i)
            canvas.lineTo(line.vertices[i].x, line.vertices[i].y);
    }
    const std::string svg = svgOf(record);
    EXPECT_EQ(pathsOf(svg), GetParam().expected);
    // Compared inside EXPECT_TRUE so that a failure does not print vectors of 323185 pixels.
    EXPECT_TRUE(rendered(svg) == rasterOf(canvas)) << "the pixels differ from the raster's";
    EXPECT_EQ(svg, svgOf(record)) << "the same record, the same bytes";
}

const Color kYellow = clYellow, kBlack = clBlack, kRed = clRed;

// Width 2 paths run through x + 1, y + 1, the corner shared by the four pixels a vertex sets, and
// include the last vertex. Width 1 paths run through pixel centres and leave it out: the axis from
// 10 to 535 ends at 534.5. In SeveralCurves the line from (102, 101) to (104, 102) is one diagonal
// and one level step; the diagonal joins the one before it as "l2 2", while a turn back stays
// apart as "h1-1". Lines wholly outside give no path.
INSTANTIATE_TEST_SUITE_P(
    Records, SvgEncoder,
    testing::Values(
        SvgCase{"EmptyPicture", {}, {}},
        SvgCase{"AxesOnly",
                {{kYellow, 1, {{10, 296}, {535, 296}}}, {kYellow, 1, {{272, 10}, {272, 603}}}},
                {{"#ffff00", 1, "M10.5 296.5h524"}, {"#ffff00", 1, "M272.5 10.5v582"}}},
        SvgCase{"SeveralCurves",
                {{kBlack, 2, {{100, 100}, {101, 100}, {102, 101}, {102, 101}, {104, 102}}},
                 {kRed, 2, {{300, 300}, {300, 300}}},
                 {kBlack, 2, {{200, 200}, {203, 199}, {200, 200}}}},
                {{"#000000", 2, "M101 101h1l2 2h1"},
                 {"#ff0000", 2, "M301 301h0"},
                 {"#000000", 2, "M201 201h1l1-1h1-1l-1 1h-1"}}},
        SvgCase{"FarOffSegmentsClipped",
                {{kBlack, 2, {{-1000000000, 50}, {-999999000, 60}, {-1000000, 100}, {1000000, 100}}},
                 {kBlack, 2, {{100, -5000}, {100, 50000}}},
                 {kBlack, 1, {{600, 10}, {900, 500}}}},
                {{"#000000", 2, "M0 101h545"}, {"#000000", 2, "M101 0v593"}}},
        SvgCase{"SegmentEndingExactlyOnTheBorder",
                {{kBlack, 2, {{500, 100}, {544, 100}}},
                 {kBlack, 1, {{500, 200}, {545, 200}}},
                 {kBlack, 2, {{545, 300}, {600, 300}}},
                 {kBlack, 2, {{-2, 400}, {0, 400}}},
                 {kBlack, 2, {{10, 591}, {10, 592}}}},
                {{"#000000", 2, "M501 101h44"},
                 {"#000000", 1, "M500.5 200.5h44"},
                 {"#000000", 2, "M0 401h1"},
                 {"#000000", 2, "M11 592v1"}}},
        SvgCase{"HugeCoordinates",
                {{kBlack, 2, {{kMin, kMin}, {kMax, kMax}}},
                 {kRed, 2, {{kMin, 0}, {kMax, 1}}},
                 {kBlack, 1, {{kMax, kMax}, {kMin, kMax}}}},
                {{"#000000", 2, "M0 0l545 545"}, {"#ff0000", 2, "M0 1l1 1h544"}}}),
    [](const testing::TestParamInfo<SvgCase> &row) { return std::string(row.param.name); });

TEST(SvgEncoderFile, IsAPictureOfThePictureSizeWithItsTitleAndFills)
{
    DrawingRecord record(kWidth, kHeight);
    // The four numbers are the left, top, right and bottom edges, hence the width of 30 and height
    // of 10 expected below.
    record.addFill({10, 20, 40, 30}, clRed);
    record.addLine(clBlack, 2, {1, 1}, {2, 2});
    const std::string svg = svgOf(record);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << svg;
    EXPECT_NE(svg.find(" width=\"545\" height=\"593\" viewBox=\"0 0 545 593\""),
              std::string::npos);
    // Asks the viewer not to smooth edges, the way of drawing that rendered() imitates.
    EXPECT_NE(svg.find("shape-rendering=\"crispEdges\""), std::string::npos);
    EXPECT_NE(svg.find("<title>Konchoida Nicomédova</title>"), std::string::npos);
    // The ground first, then the items in the order drawn.
    EXPECT_LT(svg.find("<rect width=\"545\" height=\"593\" fill=\"#ffffff\"/>"),
              svg.find("<rect x=\"10\" y=\"20\" width=\"30\" height=\"10\" fill=\"#ff0000\"/>"));
    EXPECT_LT(svg.find("fill=\"#ff0000\""), svg.find("<path"));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Random lines of both pens around and across the picture, short and long, sampled at the
// pixel centres: the raster's pixels exactly.
TEST(SvgEncoderFile, RandomLinesSetTheRastersPixels)
{
    // The fixed seed makes a failing round repeatable in one build. Another compiler or library
    // may draw other lines, as the distributions and the order of evaluating arguments are left to
    // it.
    std::mt19937 random(20261216);
    for (int round = 0; round < 20; ++round) {
        RasterCanvas canvas(kWidth, kHeight);
        DrawingRecord record(kWidth, kHeight);
        canvas.setRecord(&record);
        std::uniform_int_distribution<int> near(-40, 640), step(-6, 6), pen(1, 2);
        canvas.setPenWidth(pen(random));
        canvas.setPenColor(round % 2 ? clBlack : clRed);
        canvas.moveTo(near(random), near(random));
        for (int i = 0; i < 60; ++i) {
            // Turns 0, 20 and 40 jump anywhere from -40 to 640, often across a border; the others
            // move at most 6 pixels each way from where the pen stands.
            if (i % 20 == 0)
                canvas.lineTo(near(random), near(random));
            else
                canvas.lineTo(canvas.currentX() + step(random), canvas.currentY() + step(random));
        }
        // Asserted, so the first round that differs ends the test and is the one named.
        ASSERT_TRUE(rendered(svgOf(record)) == rasterOf(canvas)) << "round " << round;
    }
}

} // namespace
} // namespace konchoida
