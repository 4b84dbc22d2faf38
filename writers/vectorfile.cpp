// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vectorfile.h"

#include "extended.h"
#include "stillencoders.h"
#include "writertexts.h"

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>

namespace konchoida {

namespace {

QColor qColor(Color colour)
{
    return QColor(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF));
}

// Curve points can lie a 32-bit coordinate away; a renderer's single floats lose such a line's
// direction, so each segment is cut to a margin around the page first, in the extended
// arithmetic (exact enough for a pixel, and the same bits on every processor).
bool clipSegment(Extended &x0, Extended &y0, Extended &x1, Extended &y1, const Extended &lo,
                 const Extended &hiX, const Extended &hiY)
{
    Extended t0 = 0, t1 = 1;
    const Extended dx = x1 - x0, dy = y1 - y0;
    const Extended p[4] = {-dx, dx, -dy, dy};
    const Extended q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const Extended r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 > t1)
        return false;
    const Extended nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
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
    const Extended offset = Extended(line.penWidth) / 2;
    const Extended margin = Extended(4) * line.penWidth + 4;
    QList<QPolygonF> runs;
    QPolygonF run;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.append(run);
        run.clear();
    };
    for (std::size_t i = 1; i < line.vertices.size(); ++i) {
        Extended x0 = Extended(line.vertices[i - 1].x) + offset;
        Extended y0 = Extended(line.vertices[i - 1].y) + offset;
        Extended x1 = Extended(line.vertices[i].x) + offset;
        Extended y1 = Extended(line.vertices[i].y) + offset;
        if (line.penWidth == 1) {
            using std::sqrt;
            // The root of the sum of squares: the length exactly for the axes, the only lines
            // of width 1 the program draws (one square is zero, the other exact).
            const Extended length = sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            if (length == 0)
                continue; // a width-1 line of no length draws nothing
            const Extended ux = (x1 - x0) / length / 2, uy = (y1 - y0) / length / 2;
            if (i == 1) {
                x0 -= ux;
                y0 -= uy;
            }
            if (i + 1 == line.vertices.size()) {
                x1 -= ux;
                y1 -= uy;
            }
        }
        const Extended cx0 = x0, cy0 = y0;
        if (!clipSegment(x0, y0, x1, y1, -margin, Extended(width) + margin,
                         Extended(height) + margin)) {
            flush();
            continue;
        }
        const QPointF from{nearestDouble(x0), nearestDouble(y0)};
        const QPointF to{nearestDouble(x1), nearestDouble(y1)};
        if (x0 != cx0 || y0 != cy0 || run.isEmpty() || run.last() != from) {
            flush();
            run.append(from);
        }
        run.append(to);
        if (x1 != Extended(line.vertices[i].x) + offset ||
            y1 != Extended(line.vertices[i].y) + offset)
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
    // Nothing is written in text, but the painter's font comes from the application's
    // default, which the tool has not; the window's font stands there, so that the window's
    // and the tool's files agree.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    paint(painter, record);
    painter.end();
    return {};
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

} // namespace konchoida
