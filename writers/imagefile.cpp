// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "filewrite.h"

#include <unistd.h>

namespace konchoida {

// Picks a format from the table, encodes a canvas or a drawing record into memory, and writes the
// bytes to a file or standard output. Encoding finishes before the output is touched, so a picture
// that cannot be encoded leaves an existing file alone. Failures travel back as a WriteResult,
// which gets its path in the writing functions.
std::vector<std::string> imageFormats()
{
    return formatSuffixes({FormatKind::Raster});
}

std::string imageFormatFor(const std::string &path, const std::string &format)
{
    // A given format is passed on unchecked; encodeImage() rejects an unknown one. A suffix of
    // another kind falls back to the default, so "curve.svg" is written as PNG.
    if (!format.empty())
        return format;
    return formatSuffixForPath(FormatKind::Raster, path)
        .value_or(defaultFormat(FormatKind::Raster).name);
}

WriteResult encodeImage(const RasterCanvas &canvas, const std::string &format, Bytes &bytes)
{
    const FileFormat *type = findFormat(format, FormatKind::Raster);
    if (!type)
        return WriteResult::unknownFormat(FormatKind::Raster, format);
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return WriteResult::encoding(EncodingProblem::EmptyPicture);
    return type->writer.raster(canvas, bytes);
}

WriteResult encodeVectorPicture(const DrawingRecord &record, const std::string &format,
                                Bytes &bytes)
{
    const FileFormat *type = findFormat(format, FormatKind::Vector);
    if (!type)
        return WriteResult::unknownFormat(FormatKind::Vector, format);
    WriteResult result = type->writer.vector(record, bytes);
    // An encoder that reports success but yields no bytes counts as failed, so no empty file is
    // written.
    if (result.ok() && bytes.empty())
        return WriteResult::encoding(EncodingProblem::EmptyOutput);
    return result;
}

WriteResult writeImageFile(const RasterCanvas &canvas, const std::string &path,
                           const std::string &format)
{
    Bytes bytes;
    WriteResult result = encodeImage(canvas, imageFormatFor(path, format), bytes);
    if (!result.ok())
        return result.atPath(path);
    return writeFileBytes(bytes, path);
}

WriteResult writeFileBytes(const Bytes &bytes, const std::string &path)
{
    const auto *data = reinterpret_cast<const char *>(bytes.data());
    // A file really named "-" has to be given as "./-".
    WriteResult result = path == "-" ? writeAll(STDOUT_FILENO, data, bytes.size())
                                     : writeFileSafely(path, data, bytes.size());
    return result.atPath(path);
}

} // namespace konchoida
