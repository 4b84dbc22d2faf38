// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtimageencoder.h"

#include "stillencoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace konchoida {

WriteResult encodeQtImage(const RasterCanvas &canvas, const char *format, Bytes &bytes)
{
    // The raster as Qt sees it, sharing its memory: the words are already 0xFFRRGGBB.
    QImage image(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(), canvas.height(),
                 static_cast<qsizetype>(canvas.width()) * 4, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPixelsPerMetre);
    image.setDotsPerMeterY(kPixelsPerMetre);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return WriteResult::encoding(EncodingProblem::Library, writer.errorString().toStdString());
    bytes.assign(encoded.cbegin(), encoded.cend());
    return {};
}

} // namespace konchoida
