// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "filewrite.h"
#include "stillencoders.h"
#include "tooltexts.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileDevice>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <unistd.h>

namespace konchoida {

namespace {

// The raster as Qt sees it, sharing its memory: the words are already 0xFFRRGGBB.
QImage wrapRaster(const RasterCanvas &canvas)
{
    QImage image(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(), canvas.height(),
                 static_cast<qsizetype>(canvas.width()) * 4, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPixelsPerMetre);
    image.setDotsPerMeterY(kPixelsPerMetre);
    return image;
}

bool encodeImage(const RasterCanvas &canvas, const std::string &format, QByteArray &bytes,
                 std::string &why)
{
    if (!isImageFormat(format)) {
        why = texts::unknownImageFormat(format);
        return false;
    }
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        why = texts::emptyPicture();
        return false;
    }
    // The program's own four colours go straight from the raster into a palette; a picture
    // with any other colour takes Qt's general writer.
    if (format == "png" && encodePalettePng(canvas, bytes))
        return true;
    if (format == "bmp" && encodePaletteBmp(canvas, bytes))
        return true;
    // JPEG stays lossy by nature, but at this quality and with full colour resolution the
    // thin lines keep their colours.
    if (format == "jpg" || format == "jpeg")
        return encodeJpeg(canvas, 95, bytes, why);
    if (format == "webp")
        return encodeWebp(canvas, bytes, why);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    if (!writer.write(wrapRaster(canvas))) {
        why = texts::cannotEncodePicture(writer.errorString().toStdString());
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> imageFormats()
{
    return {"png", "bmp", "ppm", "jpg", "jpeg", "webp"};
}

bool isImageFormat(const std::string &format)
{
    const std::vector<std::string> formats = imageFormats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

std::string fileSuffix(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string suffix = path.substr(dot + 1);
    for (char &c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return suffix;
}

std::optional<std::string> imageFormatForPath(const std::string &path)
{
    const std::string suffix = fileSuffix(path);
    if (!isImageFormat(suffix))
        return std::nullopt;
    return suffix;
}

bool writeImageFile(const RasterCanvas &canvas, const std::string &path, const std::string &format,
                    std::string *error, int *errnum)
{
    const std::string chosen = !format.empty() ? format : imageFormatForPath(path).value_or("png");
    std::string why;
    QByteArray bytes;
    if (!encodeImage(canvas, chosen, bytes, why)) {
        if (error)
            *error = texts::cannotWrite(path, why);
        if (errnum)
            *errnum = 0;
        return false;
    }
    return writeFileBytes(bytes, path, error, errnum);
}

bool writeFileBytes(const QByteArray &bytes, const std::string &path, std::string *error,
                    int *errnum)
{
    const int failure =
        path == "-"
            ? writeAll(STDOUT_FILENO, bytes.constData(), static_cast<std::size_t>(bytes.size()))
            : writeFileSafely(path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (failure != 0 && error)
        *error = texts::cannotWrite(path, texts::writeFailureReason(failure));
    if (errnum)
        *errnum = failure;
    return failure == 0;
}

bool writeImage(const RasterCanvas &canvas, QIODevice &device, const std::string &format,
                const std::string &what, std::string *error)
{
    std::string why;
    QByteArray bytes;
    bool ok = encodeImage(canvas, format, bytes, why);
    if (ok) {
        ok = device.write(bytes) == bytes.size();
        if (ok)
            if (auto *file = qobject_cast<QFileDevice *>(&device))
                ok = file->flush();
        if (!ok)
            why = device.errorString().isEmpty() ? texts::writeFailureReason(0)
                                                 : device.errorString().toStdString();
    }
    if (!ok && error)
        *error = "nelze zapsat " + what + ": " + why;
    return ok;
}

} // namespace konchoida
