// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PDF encoder, without Qt: a file whose every offset and length is right, on a page of the
// picture's size, drawing the same paths as the SVG, piece for piece, in the same colours,
// widths and order.

#include "density.h"
#include "pdfencoder.h"
#include "rastercanvas.h"
#include "svgencoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace konchoida {
namespace {

// At 96 pixels to the inch a pixel is 0.75 point, which gives the 408.75 by 444.75 point page
// expected below.
constexpr int kWidth = 545;
constexpr int kHeight = 593;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A failed encoding marks the test as failed but does not stop it; later checks run on whatever
// bytes there are.
std::string pdfOf(const DrawingRecord &record, int density = kLayoutDensity)
{
    Bytes bytes;
    EXPECT_TRUE(encodePdf(record, density, bytes).ok());
    return std::string(bytes.begin(), bytes.end());
}

// The layout density serves even where the PDF compared with it has another one: both drawings are
// read back in pixels, and the density shows only in the PDF's page size and first operator.
std::string svgOf(const DrawingRecord &record)
{
    Bytes bytes;
    EXPECT_TRUE(encodeSvg(record, kLayoutDensity, bytes).ok());
    return std::string(bytes.begin(), bytes.end());
}

// What either file draws, in one form: "fill #rrggbb x y w h", "stroke #rrggbb width", and
// for each subpath its points, "x,y" in pixels, a lone pixel's point twice.
using Drawing = std::vector<std::string>;

std::string point(double x, double y)
{
    std::ostringstream text;
    text << x << ',' << y;
    return text.str();
}

// Takes parts from 0 to 1 and rounds each to the nearest byte: 0.502 gives 128.01, with the half
// added 128.51, which is cut to 128 and written as 80.
std::string hexColour(double r, double g, double b)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(r * 255 + 0.5), int(g * 255 + 0.5),
                  int(b * 255 + 0.5));
    return text;
}

// Returns an empty string when the element at `from` lacks the attribute. The space before the
// name keeps "width" from matching inside "stroke-width". A value must not contain '>', as the
// first one is taken for the element's end.
std::string attribute(const std::string &svg, std::size_t from, const std::string &name)
{
    const std::size_t end = svg.find('>', from);
    const std::size_t at = svg.find(' ' + name + "=\"", from);
    if (at == std::string::npos || at > end)
        return {};
    const std::size_t start = at + name.size() + 3;
    return svg.substr(start, svg.find('"', start) - start);
}

Drawing svgDrawing(const std::string &svg)
{
    Drawing drawing;
    for (std::size_t at = svg.find('<', svg.find("</title>") + 1); at != std::string::npos;
         at = svg.find('<', at + 1)) {
        if (svg.compare(at, 5, "<rect") == 0) {
            // The ground's rectangle has no x and y, which SVG takes as 0, while the PDF's
            // operator has all four numbers; the "0" makes the two entries equal.
            const auto number = [&](const char *name) {
                const std::string v = attribute(svg, at, name);
                return v.empty() ? std::string("0") : v;
            };
            drawing.push_back("fill " + attribute(svg, at, "fill") + ' ' + number("x") + ' ' +
                              number("y") + ' ' + number("width") + ' ' + number("height"));
            continue;
        }
        if (svg.compare(at, 5, "<path") != 0)
            continue;
        drawing.push_back("stroke " + attribute(svg, at, "stroke") + ' ' +
                          attribute(svg, at, "stroke-width"));
        const std::string d = attribute(svg, at, "d");
        std::size_t i = 0;
        // Reads one number and moves past it. Numbers may touch: in "1-1" the conversion stops
        // before the minus sign, and the next call starts there.
        const auto next = [&] {
            std::size_t used = 0;
            while (d[i] == ' ')
                ++i;
            const double v = std::stod(d.substr(i), &used);
            i += used;
            return v;
        };
        double x = 0, y = 0;
        // Kept from one turn to the next, since a letter is not repeated before further numbers of
        // the same kind: "h1-1" is one step right and one step back.
        char command = 0;
        while (i < d.size()) {
            if (std::isalpha(static_cast<unsigned char>(d[i])))
                command = d[i++];
            if (command == 'M') {
                x = next();
                y = next();
                drawing.push_back("move " + point(x, y));
                continue;
            }
            if (command == 'h')
                x += next();
            else if (command == 'v')
                y += next();
            else {
                x += next();
                y += next();
            }
            drawing.push_back("line " + point(x, y));
        }
    }
    return drawing;
}

std::string inflated(const std::string &packed)
{
    // Room for 1 MiB. Longer content makes uncompress return an error and the test fail, so a
    // bigger drawing needs a bigger buffer here.
    std::string text(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(text.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef *>(text.data()), &size,
                         reinterpret_cast<const Bytef *>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    text.resize(size);
    return text;
}

// The page's content stream, unpacked.
std::string pageContent(const std::string &pdf)
{
    // The first "/Length " in the file is taken, so the page's content has to be the first stream
    // with that key.
    const std::size_t length = pdf.find("/Length ");
    const std::size_t start = pdf.find("stream\n", length) + 7;
    // The stated length decides how many bytes are unpacked; one that is too short cuts the data
    // and fails in inflated().
    return inflated(pdf.substr(start, std::stoul(pdf.substr(length + 8))));
}

// The content read as a renderer reads it, operands before each operator, in pixels: the
// first operator maps them to points.
Drawing pdfDrawing(const std::string &content, std::string *transform)
{
    Drawing drawing;
    std::istringstream in(content);
    std::vector<std::string> operands;
    std::string colour, word;
    bool first = true;
    while (in >> word) {
        if (!std::isalpha(static_cast<unsigned char>(word[0]))) {
            operands.push_back(word);
            continue;
        }
        const auto number = [&](std::size_t k) { return std::stod(operands.at(k)); };
        // The whole first line goes to the caller, so the mapping must stand alone on it. With no
        // operator at all, *transform stays as it was.
        if (first)
            *transform = content.substr(0, content.find('\n'));
        first = false;
        // Fill and stroke colours share one variable, so a rectangle or a width takes the colour
        // set last before it. A width must therefore follow its RG, or the stroke gets the
        // previous colour.
        if (word == "rg" || word == "RG")
            colour = hexColour(number(0), number(1), number(2));
        else if (word == "re")
            drawing.push_back("fill " + colour + ' ' + operands.at(0) + ' ' + operands.at(1) + ' ' +
                              operands.at(2) + ' ' + operands.at(3));
        else if (word == "w")
            drawing.push_back("stroke " + colour + ' ' + operands.at(0));
        else if (word == "m")
            drawing.push_back("move " + point(number(0), number(1)));
        else if (word == "l")
            drawing.push_back("line " + point(number(0), number(1)));
        // Done for operators not handled above as well; their operands would otherwise be read as
        // those of the next one.
        operands.clear();
    }
    return drawing;
}

// One run of the pen: a move to the first vertex, then a line to each further one. At least one
// vertex is needed, as recordOf() calls front().
struct Line
{
    Color color;
    int pen;
    std::vector<Vertex> vertices;
};

DrawingRecord recordOf(const std::vector<Line> &lines, RasterCanvas &canvas)
{
    DrawingRecord record(canvas.width(), canvas.height());
    canvas.setRecord(&record);
    for (const Line &line : lines) {
        canvas.setPenColor(line.color);
        canvas.setPenWidth(line.pen);
        canvas.moveTo(line.vertices.front().x, line.vertices.front().y);
        for (std::size_t i = 1; i < line.vertices.size(); ++i)
            canvas.lineTo(line.vertices[i].x, line.vertices[i].y);
    }
    // Detached before the return, so that the canvas does not keep the address of a local that is
    // gone.
    canvas.setRecord(nullptr);
    return record;
}

// A lone pixel is a piece of no length in the SVG ("h0") and a line back to its start in the
// PDF: the same two points.
TEST(PdfEncoder, DrawsTheSvgsPathsPieceForPiece)
{
    const struct
    {
        const char *name;
        std::vector<Line> lines;
    } rows[] = {
        {"nothing but the ground", {}},
        {"axes", {{clYellow, 1, {{10, 296}, {535, 296}}}, {clYellow, 1, {{272, 10}, {272, 603}}}}},
        {"curves with a lone pixel and a turn back",
         {{clBlack, 2, {{100, 100}, {101, 100}, {102, 101}, {102, 101}, {104, 102}}},
          {clRed, 2, {{300, 300}, {300, 300}}},
          {clBlack, 2, {{200, 200}, {203, 199}, {200, 200}}}}},
        {"far off segments",
         {{clBlack, 2, {{-1000000000, 50}, {-999999000, 60}, {-1000000, 100}, {1000000, 100}}},
          {clBlack, 1, {{600, 10}, {900, 500}}}}},
        {"huge coordinates",
         {{clBlack, 2, {{kMin, kMin}, {kMax, kMax}}}, {clRed, 2, {{kMin, 0}, {kMax, 1}}}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RasterCanvas canvas(kWidth, kHeight);
        DrawingRecord record = recordOf(row.lines, canvas);
        // Added after the lines, so it has to come last in both files; writing fills ahead of
        // paths would break the order.
        record.addFill({10, 20, 40, 30}, clRed);
        std::string transform;
        const std::string pdf = pdfOf(record);
        EXPECT_EQ(pdfDrawing(pageContent(pdf), &transform), svgDrawing(svgOf(record)));
        // 0.75 is 72 points over 96 pixels. PDF's y axis points up, so y is negated and moved by
        // the page's height: row 0 lands at 444.75 and row 593 at 0.
        EXPECT_EQ(transform, "0.75 0 0 -0.75 0 444.75 cm");
        EXPECT_EQ(pdf, pdfOf(record)) << "the same record, the same bytes";
    }
    std::mt19937 random(20270104);
    for (int round = 0; round < 10; ++round) {
        std::uniform_int_distribution<int> near(-40, 640), step(-6, 6), pen(1, 2);
        Line line{round % 2 ? clBlack : clRed, pen(random), {{near(random), near(random)}}};
        // Steps of up to 6 pixels each way, with a jump at vertices 20 and 40. The jumps range
        // from -40 to 640, past the picture's borders, so clipping is exercised too.
        for (int i = 1; i < 60; ++i)
            line.vertices.push_back(i % 20 == 0 ? Vertex{near(random), near(random)}
                                                : Vertex{line.vertices.back().x + step(random),
                                                         line.vertices.back().y + step(random)});
        RasterCanvas canvas(kWidth, kHeight);
        const DrawingRecord record = recordOf({line}, canvas);
        std::string transform;
        ASSERT_EQ(pdfDrawing(pageContent(pdfOf(record)), &transform), svgDrawing(svgOf(record)))
            << "round " << round;
    }
}

// Every object where the table says, the table where the trailer says, the stream as long as
// its dictionary says (pageContent() above reads it by that length), a page of the picture's
// size in points at the density it was drawn for, its drawing mapped onto it in the same
// measure, the title, and no date.
TEST(PdfEncoder, IsAFileWhoseOffsetsAndPageAreRight)
{
    const struct
    {
        const char *name;
        // A point is 1/72 inch, so a length in points is pixels times 72 over density: 838 pixels
        // at 144 give 419, and 1090 at 192 give 408.75.
        int width, height, density;
        const char *mediaBox;
        const char *transform;
    } rows[] = {
        {"the window's picture", kWidth, kHeight, 96, "/MediaBox [0 0 408.75 444.75]",
         "0.75 0 0 -0.75 0 444.75 cm"},
        {"one pixel", 1, 1, 96, "/MediaBox [0 0 0.75 0.75]", "0.75 0 0 -0.75 0 0.75 cm"},
        {"wide", 4000, 3, 96, "/MediaBox [0 0 3000 2.25]", "0.75 0 0 -0.75 0 2.25 cm"},
        {"the window's picture at 144 dpi", 838, 912, 144, "/MediaBox [0 0 419 456]",
         "0.5 0 0 -0.5 0 456 cm"},
        {"the window's picture at 192 dpi", 1090, 1186, 192, "/MediaBox [0 0 408.75 444.75]",
         "0.375 0 0 -0.375 0 444.75 cm"},
        // Points that do not end: the shortest digits that read back as the length.
        {"at 110 dpi", kWidth, kHeight, 110, "/MediaBox [0 0 356.72727272727275 388.1454545454545]",
         "0.6545454545454545 0 0 -0.6545454545454545 0 388.1454545454545 cm"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        DrawingRecord record(row.width, row.height);
        record.addLine(clBlack, 2, {0, 0}, {row.width, row.height});
        const std::string pdf = pdfOf(record, row.density);
        EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
        EXPECT_NE(pdf.find(row.mediaBox), std::string::npos) << pdf;
        std::string transform;
        EXPECT_EQ(pdfDrawing(pageContent(pdf), &transform), svgDrawing(svgOf(record)));
        EXPECT_EQ(transform, row.transform);
        EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
        const std::size_t startxref = pdf.rfind("startxref\n");
        // Asserted, as the reads below would otherwise start from a meaningless offset.
        ASSERT_NE(startxref, std::string::npos);
        const std::size_t table = std::stoul(pdf.substr(startxref + 10));
        ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
        std::istringstream in(pdf.substr(table + 5));
        int first = -1, count = 0;
        in >> first >> count;
        EXPECT_EQ(first, 0);
        // Entry 0, which is free, and objects 1 to 5.
        EXPECT_EQ(count, 6);
        std::string offset, generation, kind;
        in >> offset >> generation >> kind;
        EXPECT_EQ(kind, "f");
        for (int object = 1; object < count; ++object) {
            in >> offset >> generation >> kind;
            EXPECT_EQ(offset.size(), 10u);
            // The 6 is the length of " 0 obj": for object 1, the seven characters "1 0 obj" must
            // stand exactly at the offset.
            EXPECT_EQ(pdf.compare(std::stoul(offset), std::to_string(object).size() + 6,
                                  std::to_string(object) + " 0 obj"),
                      0)
                << "object " << object;
        }
        // Each entry of the table takes exactly 20 bytes.
        EXPECT_EQ(pdf.find("trailer"), table + 5 + 4 + 20 * std::size_t(count));
        EXPECT_NE(pdf.find("/Title <FEFF004B006F006E00630068006F0069006400610020004E00690063006F"
                           "006D00E90064006F00760061>"),
                  std::string::npos);
        // One search covers both CreationDate and ModDate. A date would make the same record give
        // different bytes from one run to the next.
        EXPECT_EQ(pdf.find("Date"), std::string::npos);
    }
}

} // namespace
} // namespace konchoida
