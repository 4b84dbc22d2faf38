// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "svgencoder.h"

#include "density.h"
#include "numbertext.h"
#include "pixelpath.h"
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

// The path data of one polyline through the centres of its pixels' pen blocks
// (polylinePixelPaths()): each subpath a move and its pieces as relative steps, a lone pixel
// a piece of no length, which its round ends draw as a dot. A command letter is left out where
// it repeats, as SVG allows.
class PathText
{
public:
    explicit PathText(std::int64_t pen) : m_pen(pen) {}

    void add(const PixelSubpath &subpath)
    {
        const PixelPoint &start = subpath.front();
        command('M', blockCentre(start.x, m_pen) + ' ' + blockCentre(start.y, m_pen));
        for (std::size_t i = 1; i < subpath.size(); ++i) {
            const std::int64_t dx = subpath[i].x - subpath[i - 1].x;
            const std::int64_t dy = subpath[i].y - subpath[i - 1].y;
            if (dy == 0)
                command('h', std::to_string(dx));
            else if (dx == 0)
                command('v', std::to_string(dy));
            else
                command('l', std::to_string(dx) + (dy < 0 ? "" : " ") + std::to_string(dy));
        }
        if (subpath.size() == 1)
            command('h', "0");
    }

    const std::string &text() const { return m_text; }

private:
    void command(char letter, const std::string &arguments)
    {
        if (letter != m_lastCommand || letter == 'M')
            m_text += letter;
        else if (arguments.front() != '-')
            m_text += ' ';
        m_text += arguments;
        m_lastCommand = letter;
    }

    std::int64_t m_pen;
    std::string m_text;
    char m_lastCommand = 0;
};

// A length of the picture for the width or height attribute: CSS pixels are 96 an inch, so at
// that density the pixels themselves, elsewhere points, 72 an inch, whose digits end for the
// usual densities (419 and 408.75 for 838 pixels at 144 and 1090 at 192).
std::string physicalLength(int pixels, int density)
{
    if (density == kLayoutDensity)
        return std::to_string(pixels);
    return shortestNumber(pixels * 72.0 / density) + "pt";
}

std::string polylinePath(const Polyline &line, int width, int height)
{
    PathText path(line.penWidth);
    for (const PixelSubpath &subpath : polylinePixelPaths(line, width, height))
        path.add(subpath);
    return path.text();
}

} // namespace

WriteResult encodeSvg(const DrawingRecord &record, int density, Bytes &bytes)
{
    const std::string w = std::to_string(record.width());
    const std::string h = std::to_string(record.height());
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      physicalLength(record.width(), density) + "\" height=\"" +
                      physicalLength(record.height(), density) + "\" viewBox=\"0 0 " + w + ' ' + h +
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
