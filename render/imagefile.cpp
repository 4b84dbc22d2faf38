// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "stillencoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
        why = "neznámý formát obrázku „" + format + "“";
        return false;
    }
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        why = "prázdný obrázek nelze uložit";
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
        why = "obrázek nelze zakódovat: " + writer.errorString().toStdString();
        return false;
    }
    return true;
}

// The reason of a failed write: Qt's text when the device has one, else the system's.
std::string failure(const QFileDevice &file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString().toStdString();
    return savedErrno != 0 ? std::strerror(savedErrno) : "zápis nebyl dokončen";
}

// Devices and pipes cannot be replaced by a renamed file: they are written as they are.
bool writeDirectly(const QByteArray &bytes, const QString &name, std::string &reason)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = failure(file, errno);
        return false;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        reason = failure(file, errno);
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = failure(file, errno);
        return false;
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the target once complete;
// QSaveFile removes the temporary file whenever it is not committed.
bool replaceFile(const QByteArray &bytes, const QString &name, std::string &reason)
{
    QSaveFile file(name);
    // Unbuffered, so that a failing write is seen at once and not lost in a final flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = failure(file, errno);
        return false;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        reason = failure(file, errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = failure(file, errno);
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
                    std::string *error)
{
    const std::string chosen = !format.empty() ? format : imageFormatForPath(path).value_or("png");
    std::string why;
    QByteArray bytes;
    bool ok = encodeImage(canvas, chosen, bytes, why);
    if (!ok) {
        why = "soubor " + path + " nelze zapsat: " + why;
        if (error)
            *error = why;
        return false;
    }
    return writeFileBytes(bytes, path, error);
}

bool writeFileBytes(const QByteArray &bytes, const std::string &path, std::string *error)
{
    const QString name = QFile::decodeName(path.c_str());
    const QFileInfo target(name); // follows links: a link to a device is a device
    std::string reason;
    bool ok = false;
    if (target.isDir())
        reason = std::strerror(EISDIR);
    else if (target.exists() && !target.isFile())
        ok = writeDirectly(bytes, name, reason);
    else
        ok = replaceFile(bytes, name, reason);
    if (!ok && error)
        *error = "nelze zapsat soubor " + path + ": " + reason;
    return ok;
}

bool writeImage(const RasterCanvas &canvas, QIODevice &device, const std::string &format,
                const std::string &what, std::string *error)
{
    std::string why;
    QByteArray bytes;
    bool ok = encodeImage(canvas, format, bytes, why);
    if (ok) {
        errno = 0;
        ok = device.write(bytes) == bytes.size();
        if (ok)
            if (auto *file = qobject_cast<QFileDevice *>(&device))
                ok = file->flush();
        const int savedErrno = errno;
        if (!ok)
            why = device.errorString().isEmpty()
                      ? (savedErrno != 0 ? std::strerror(savedErrno) : "zápis nebyl dokončen")
                      : device.errorString().toStdString();
    }
    if (!ok && error)
        *error = "nelze zapsat " + what + ": " + why;
    return ok;
}

} // namespace konchoida
