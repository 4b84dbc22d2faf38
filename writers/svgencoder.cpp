// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "svgencoder.h"

#include "linesteps.h"
#include "writertexts.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace konchoida {

namespace {

std::string colourText(Color colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Calls visit(x, y) for each pixel of the centre line from `from` to `to` at which the raster
// sets a pen block that meets the picture. Only the steps that can touch the picture are
// visited, so a line of 32-bit coordinates costs no more than one across the picture.
template <class Visit>
void forEachVisibleStep(Vertex from, Vertex to, std::int64_t pen, std::int64_t width,
                        std::int64_t height, Visit visit)
{
    const LineSteps line = lineSteps(from.x, from.y, to.x, to.y, pen, width, height);
    for (std::int64_t i = line.first; i <= line.last; ++i) {
        const std::int64_t minor = line.minor0 + line.minorOffset(i);
        if (minor + pen <= 0 || minor >= line.minorSize)
            continue;
        const std::int64_t major = line.major0 + i * line.step;
        visit(line.xMajor ? major : minor, line.xMajor ? minor : major);
    }
}

// The path data of one polyline through the centres of its pixels' pen blocks. Neighbouring
// pixels are joined by a straight piece, and a run of equal steps becomes one piece: with
// round ends of the pen's width, the pieces between neighbours cover exactly the pixel centres
// of their two blocks. Pixels that are not neighbours start a new subpath; a lone pixel is a
// piece of no length, which its round ends draw as a dot.
class PathData
{
public:
    explicit PathData(std::int64_t pen) : m_pen(pen) {}

    void add(std::int64_t x, std::int64_t y)
    {
        const std::int64_t dx = x - m_x;
        const std::int64_t dy = y - m_y;
        if (m_open && dx == 0 && dy == 0)
            return;
        if (!m_open || dx < -1 || dx > 1 || dy < -1 || dy > 1) {
            closeSubpath();
            command('M', coordinate(x) + ' ' + coordinate(y));
            m_open = true;
            m_moved = false;
        } else if (m_run > 0 && dx == m_runDx && dy == m_runDy) {
            ++m_run;
        } else {
            writeRun();
            m_runDx = dx;
            m_runDy = dy;
            m_run = 1;
            m_moved = true;
        }
        m_x = x;
        m_y = y;
    }

    std::string finish()
    {
        closeSubpath();
        return m_text;
    }

private:
    // The centre of the block whose top-left pixel is v, in halves of a pixel where needed.
    std::string coordinate(std::int64_t v) const
    {
        const std::int64_t twice = 2 * v + m_pen;
        const std::int64_t whole = (twice < 0 ? -twice : twice) / 2;
        return (twice < 0 ? "-" : "") + std::to_string(whole) + (twice % 2 != 0 ? ".5" : "");
    }

    static std::string number(std::int64_t v) { return std::to_string(v); }

    // A command letter is left out where it repeats, as SVG allows.
    void command(char letter, const std::string &arguments)
    {
        if (letter != m_lastCommand || letter == 'M')
            m_text += letter;
        else if (arguments.front() != '-')
            m_text += ' ';
        m_text += arguments;
        m_lastCommand = letter;
    }

    void writeRun()
    {
        if (m_run == 0)
            return;
        if (m_runDy == 0)
            command('h', number(m_run * m_runDx));
        else if (m_runDx == 0)
            command('v', number(m_run * m_runDy));
        else
            command('l', number(m_run * m_runDx) + (m_runDy < 0 ? "" : " ") +
                             number(m_run * m_runDy));
        m_run = 0;
    }

    void closeSubpath()
    {
        if (!m_open)
            return;
        writeRun();
        if (!m_moved)
            command('h', "0");
        m_open = false;
    }

    std::int64_t m_pen;
    std::string m_text;
    char m_lastCommand = 0;
    bool m_open = false;
    bool m_moved = false;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
    std::int64_t m_runDx = 0;
    std::int64_t m_runDy = 0;
    std::int64_t m_run = 0;
};

std::string polylinePath(const Polyline &line, int width, int height)
{
    PathData path(line.penWidth);
    for (std::size_t i = 1; i < line.vertices.size(); ++i)
        forEachVisibleStep(line.vertices[i - 1], line.vertices[i], line.penWidth, width, height,
                           [&](std::int64_t x, std::int64_t y) { path.add(x, y); });
    return path.finish();
}

} // namespace

WriteResult encodeSvg(const DrawingRecord &record, Bytes &bytes)
{
    const std::string w = std::to_string(record.width());
    const std::string h = std::to_string(record.height());
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
                      "\" shape-rendering=\"crispEdges\">\n"
                      "<title>" +
                      escaped(texts::documentTitle()) + "</title>\n<rect width=\"" + w +
                      "\" height=\"" + h + "\" fill=\"" + colourText(record.ground()) + "\"/>\n";
    for (const DrawnItem &item : record.items()) {
        if (const auto *fill = std::get_if<FilledRect>(&item)) {
            svg += "<rect x=\"" + std::to_string(fill->left) + "\" y=\"" +
                   std::to_string(fill->top) + "\" width=\"" +
                   std::to_string(fill->right - fill->left) + "\" height=\"" +
                   std::to_string(fill->bottom - fill->top) + "\" fill=\"" +
                   colourText(fill->color) + "\"/>\n";
            continue;
        }
        const auto &line = std::get<Polyline>(item);
        const std::string data = polylinePath(line, record.width(), record.height());
        if (data.empty())
            continue; // nothing of it on the picture
        svg += "<path fill=\"none\" stroke=\"" + colourText(line.color) + "\" stroke-width=\"" +
               std::to_string(line.penWidth) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" + data + "\"/>\n";
    }
    svg += "</svg>\n";
    bytes.assign(svg.begin(), svg.end());
    return {};
}

} // namespace konchoida
