// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pdfencoder.h"

#include "numbertext.h"
#include "pixelpath.h"
#include "stillencoders.h"
#include "writertexts.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace konchoida {

namespace {

// Numbers as PDF writes them, in the C locale's form whatever the program's locale: the
// shortest digits that read back as the value.
std::string number(double value)
{
    return shortestNumber(value);
}

// A colour channel from 0 to 1: the program's own colours are whole, others four decimals,
// rounded in whole numbers (no channel lies half-way between two of them).
std::string channel(std::uint32_t value)
{
    const std::uint32_t tenThousandths = (value * 20000 + 255) / 510;
    std::string digits = std::to_string(tenThousandths / 10000);
    std::string fraction = std::to_string(10000 + tenThousandths % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        digits += '.' + fraction;
    return digits;
}

std::string colour(Color c)
{
    return channel(c >> 16 & 0xFF) + ' ' + channel(c >> 8 & 0xFF) + ' ' + channel(c & 0xFF);
}

// A length of this many pixels in points, at this density: 72 points an inch.
double points(int pixels, int density)
{
    return pixels * 72.0 / density;
}

// The page's drawing in pixels, y downwards, mapped onto the page in points.
std::string pageContent(const DrawingRecord &record, int density)
{
    const double pointsPerPixel = 72.0 / density;
    std::string content = number(pointsPerPixel) + " 0 0 " + number(-pointsPerPixel) + " 0 " +
                          number(points(record.height(), density)) + " cm\n1 J 1 j\n" +
                          colour(record.ground()) + " rg\n0 0 " + std::to_string(record.width()) +
                          ' ' + std::to_string(record.height()) + " re f\n";
    for (const DrawnItem &item : record.items()) {
        if (const auto *fill = std::get_if<FilledRect>(&item)) {
            content += colour(fill->color) + " rg\n" + std::to_string(fill->left) + ' ' +
                       std::to_string(fill->top) + ' ' + std::to_string(fill->right - fill->left) +
                       ' ' + std::to_string(fill->bottom - fill->top) + " re f\n";
            continue;
        }
        const auto &line = std::get<Polyline>(item);
        const std::vector<PixelSubpath> paths =
            polylinePixelPaths(line, record.width(), record.height());
        if (paths.empty())
            continue; // nothing of it on the picture
        content += colour(line.color) + " RG " + std::to_string(line.penWidth) + " w\n";
        const auto point = [&](const PixelPoint &p, const char *op) {
            content += blockCentre(p.x, line.penWidth) + ' ' + blockCentre(p.y, line.penWidth) +
                       ' ' + op + '\n';
        };
        for (const PixelSubpath &subpath : paths) {
            point(subpath.front(), "m");
            // A lone pixel is a piece of no length, which the round ends draw as a dot.
            for (std::size_t i = subpath.size() == 1 ? 0 : 1; i < subpath.size(); ++i)
                point(subpath[i], "l");
        }
        content += "S\n";
    }
    return content;
}

bool deflated(const std::string &text, Bytes &packed)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    packed.resize(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef *>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(size);
    return true;
}

// A text string for the document's information, as UTF-16 with its byte order mark, in hex:
// the one form every reader takes for any character.
std::string textString(const std::string &utf8)
{
    std::string hex = "<FEFF";
    const auto unit = [&hex](std::uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += "0123456789ABCDEF"[u >> shift & 0xF];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1   ? byte
                             : length == 2 ? byte & 0x1F
                             : length == 3 ? byte & 0x0F
                                           : byte & 0x07;
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return hex + '>';
}

// The file's objects in order, each numbered from 1, with the cross-reference table that
// finds them.
class PdfFile
{
public:
    void add(const std::string &dictionary, const Bytes *stream = nullptr)
    {
        m_offsets.push_back(m_bytes.size());
        append(std::to_string(m_offsets.size()) + " 0 obj\n" + dictionary);
        if (stream) {
            append("\nstream\n");
            m_bytes.insert(m_bytes.end(), stream->begin(), stream->end());
            append("\nendstream");
        }
        append("\nendobj\n");
    }

    // Ends the file with the table and the trailer naming the catalogue (object 1) and the
    // document's information (the last object).
    Bytes finish()
    {
        const std::size_t table = m_bytes.size();
        const std::string count = std::to_string(m_offsets.size() + 1);
        append("xref\n0 " + count + "\n0000000000 65535 f \n");
        for (const std::size_t offset : m_offsets) {
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            append(entry);
        }
        append("trailer\n<< /Size " + count + " /Root 1 0 R /Info " +
               std::to_string(m_offsets.size()) + " 0 R >>\nstartxref\n" + std::to_string(table) +
               "\n%%EOF\n");
        return std::move(m_bytes);
    }

    void append(const std::string &text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }

private:
    Bytes m_bytes;
    std::vector<std::size_t> m_offsets;
};

} // namespace

WriteResult encodePdf(const DrawingRecord &record, int density, Bytes &bytes)
{
    Bytes content;
    if (!deflated(pageContent(record, density), content))
        return WriteResult::encoding(EncodingProblem::Library, "zlib");
    PdfFile pdf;
    // A comment of bytes above 127 marks the file as binary for programs that carry it.
    pdf.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
            number(points(record.width(), density)) + ' ' +
            number(points(record.height(), density)) + "] /Resources << >> /Contents 4 0 R >>");
    pdf.add("<< /Length " + std::to_string(content.size()) + " /Filter /FlateDecode >>", &content);
    pdf.add("<< /Title " + textString(texts::documentTitle()) + " /Creator (konchoida) >>");
    bytes = pdf.finish();
    return {};
}

} // namespace konchoida
