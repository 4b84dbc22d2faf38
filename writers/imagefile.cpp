// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "filewrite.h"
#include "formats.h"
#include "writertexts.h"

#include <QByteArray>
#include <QFileDevice>

#include <unistd.h>

namespace konchoida {

namespace {

bool encodeImage(const RasterCanvas &canvas, const std::string &format, QByteArray &bytes,
                 std::string &why)
{
    const FileFormat *type = findFormat(format, FormatKind::Raster);
    if (!type) {
        why = texts::unknownImageFormat(format);
        return false;
    }
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        why = texts::emptyPicture();
        return false;
    }
    return type->writer.raster(canvas, bytes, why);
}

} // namespace

std::vector<std::string> imageFormats()
{
    return formatSuffixes({FormatKind::Raster});
}

bool writeImageFile(const RasterCanvas &canvas, const std::string &path, const std::string &format,
                    std::string *error, int *errnum)
{
    const std::string chosen = !format.empty()
                                   ? format
                                   : formatSuffixForPath(FormatKind::Raster, path)
                                         .value_or(defaultFormat(FormatKind::Raster).name);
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
        *error = texts::cannotWriteTo(what, why);
    return ok;
}

} // namespace konchoida
