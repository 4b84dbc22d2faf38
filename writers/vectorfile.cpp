// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vectorfile.h"

#include "formats.h"
#include "stillencoders.h"
#include "writertexts.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <cstring>

namespace konchoida {

namespace {

QColor qColor(Color colour)
{
    return QColor(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF));
}

// Curve points can lie a 32-bit coordinate away; a renderer's single floats lose such a line's
// direction, so each segment is cut to a margin around the page first (in long double, exact
// enough for a pixel).
bool clipSegment(long double &x0, long double &y0, long double &x1, long double &y1, long double lo,
                 long double hiX, long double hiY)
{
    long double t0 = 0, t1 = 1;
    const long double dx = x1 - x0, dy = y1 - y0;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const long double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 > t1)
        return false;
    const long double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

// The paths of one polyline, in page units. The pen's square block has its top-left corner on
// the vertex, so the line runs through the block's centre. A width-1 line leaves its end pixel
// undrawn: with flat ends, running from the first pixel's near edge to the end pixel's near
// edge covers the same pixels.
QList<QPolygonF> polylinePaths(const Polyline &line, int width, int height)
{
    const long double offset = line.penWidth / 2.0L;
    const long double margin = 4.0L * line.penWidth + 4;
    QList<QPolygonF> runs;
    QPolygonF run;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.append(run);
        run.clear();
    };
    for (std::size_t i = 1; i < line.vertices.size(); ++i) {
        long double x0 = line.vertices[i - 1].x + offset, y0 = line.vertices[i - 1].y + offset;
        long double x1 = line.vertices[i].x + offset, y1 = line.vertices[i].y + offset;
        if (line.penWidth == 1) {
            const long double length = std::hypot(x1 - x0, y1 - y0);
            if (length == 0)
                continue; // a width-1 line of no length draws nothing
            const long double ux = (x1 - x0) / length / 2, uy = (y1 - y0) / length / 2;
            if (i == 1) {
                x0 -= ux;
                y0 -= uy;
            }
            if (i + 1 == line.vertices.size()) {
                x1 -= ux;
                y1 -= uy;
            }
        }
        const long double cx0 = x0, cy0 = y0;
        if (!clipSegment(x0, y0, x1, y1, -margin, width + margin, height + margin)) {
            flush();
            continue;
        }
        const QPointF from{static_cast<double>(x0), static_cast<double>(y0)};
        const QPointF to{static_cast<double>(x1), static_cast<double>(y1)};
        if (x0 != cx0 || y0 != cy0 || run.isEmpty() || run.last() != from) {
            flush();
            run.append(from);
        }
        run.append(to);
        if (x1 != line.vertices[i].x + offset || y1 != line.vertices[i].y + offset)
            flush();
    }
    flush();
    return runs;
}

void paint(QPainter &painter, const DrawingRecord &record)
{
    painter.fillRect(QRectF(0, 0, record.width(), record.height()), qColor(record.ground()));
    for (const DrawnItem &item : record.items()) {
        if (const auto *fill = std::get_if<FilledRect>(&item)) {
            painter.fillRect(
                QRectF(fill->left, fill->top, fill->right - fill->left, fill->bottom - fill->top),
                qColor(fill->color));
            continue;
        }
        const auto &line = std::get<Polyline>(item);
        QPen pen(qColor(line.color), line.penWidth);
        // Round ends keep a wide curve smooth at any zoom; thin lines end square on a pixel.
        pen.setCapStyle(line.penWidth == 1 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(line.penWidth == 1 ? Qt::MiterJoin : Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const QPolygonF &run : polylinePaths(line, record.width(), record.height())) {
            if (run.size() == 2 && run[0] == run[1])
                painter.drawPoint(run[0]); // a dot, as the raster leaves for a line of no length
            else
                painter.drawPolyline(run);
        }
    }
}

// Paints the record on the device of a vector format (`title`: its name in a failure).
WriteResult paintOn(QPaintDevice &device, const DrawingRecord &record, const char *title)
{
    QPainter painter;
    if (!painter.begin(&device))
        return WriteResult::encoding(EncodingProblem::CannotBegin, title);
    paint(painter, record);
    painter.end();
    return {};
}

// QSvgGenerator states the size in millimetres, which renderers round up to a pixel more
// with a transparent edge; the picture's size is whole pixels.
void sizeInPixels(QByteArray &svg, const QSize &size)
{
    const qsizetype end = svg.indexOf('>', svg.indexOf("<svg"));
    for (const char *name : {" width=\"", " height=\""}) {
        const qsizetype start = svg.indexOf(name);
        if (start < 0 || start > end)
            continue;
        const qsizetype from = start + qsizetype(std::strlen(name));
        const qsizetype to = svg.indexOf('"', from);
        const int pixels = name[1] == 'w' ? size.width() : size.height();
        svg.replace(from, to - from, QByteArray::number(pixels) + "px");
    }
}

// Qt's PDF page is whole points, so the page of a picture at 96 pixels an inch comes out up
// to a point larger than the picture, which it draws from the page's top edge. The media box
// is narrowed to the picture, written in the same number of bytes so that every offset in the
// file stays right.
void cropPage(QByteArray &pdf, const QSize &size)
{
    const QByteArray key = "/MediaBox [";
    const qsizetype start = pdf.indexOf(key);
    const qsizetype end = start < 0 ? -1 : pdf.indexOf(']', start);
    if (end < 0)
        return;
    const qsizetype from = start + key.size();
    const QList<QByteArray> numbers = pdf.mid(from, end - from).simplified().split(' ');
    if (numbers.size() != 4)
        return;
    const double top = numbers[3].toDouble();
    const double width = size.width() * 72.0 / kPixelsPerInch;
    const double height = size.height() * 72.0 / kPixelsPerInch;
    QByteArray box = "0 " + QByteArray::number(top - height, 'g', 10) + ' ' +
                     QByteArray::number(width, 'g', 10) + ' ' + QByteArray::number(top, 'g', 10);
    if (box.size() > end - from)
        return;
    box.append(QByteArray(end - from - box.size(), ' '));
    pdf.replace(from, end - from, box);
}

} // namespace

WriteResult encodeSvg(const DrawingRecord &record, Bytes &encoded)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size(record.width(), record.height());
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(kPixelsPerInch);
    svg.setTitle(QString::fromStdString(texts::documentTitle()));
    if (WriteResult painted = paintOn(svg, record, "SVG"); !painted.ok())
        return painted;
    sizeInPixels(bytes, size);
    encoded.assign(bytes.cbegin(), bytes.cend());
    return {};
}

WriteResult encodePdf(const DrawingRecord &record, Bytes &encoded)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size(record.width(), record.height());
    QPdfWriter pdf(&buffer);
    // The page is the picture's size at the one resolution of every picture file.
    pdf.setResolution(kPixelsPerInch);
    pdf.setPageSize(QPageSize(QSizeF(size) / kPixelsPerInch, QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QString::fromStdString(texts::documentTitle()));
    pdf.setCreator(QStringLiteral("konchoida"));
    if (WriteResult painted = paintOn(pdf, record, "PDF"); !painted.ok())
        return painted;
    cropPage(bytes, size);
    encoded.assign(bytes.cbegin(), bytes.cend());
    return {};
}

WriteResult encodeVectorPicture(const DrawingRecord &record, const std::string &format,
                                Bytes &bytes)
{
    const FileFormat *type = findFormat(format, FormatKind::Vector);
    if (!type)
        return WriteResult::unknownFormat(FormatKind::Vector, format);
    WriteResult result = type->writer.vector(record, bytes);
    if (result.ok() && bytes.empty())
        return WriteResult::encoding(EncodingProblem::EmptyOutput);
    return result;
}

} // namespace konchoida
