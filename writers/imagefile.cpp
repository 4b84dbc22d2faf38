// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "density.h"
#include "filewrite.h"

#include <unistd.h>

namespace konchoida {

// Turns a finished picture into bytes in memory, then delivers them to a file or standard output.
// The encoding functions first check that the format is of their kind, since the table leaves the
// encoder pointers of other kinds null. Writing starts only after encoding has succeeded, so a
// picture that fails to encode never touches the destination.
WriteResult encodeImage(const RasterCanvas &canvas, const FileFormat &format, int density,
                        Bytes &bytes)
{
    if (format.kind != FormatKind::Raster)
        return WriteResult::unknownFormat(FormatKind::Raster, format.name);
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return WriteResult::encoding(EncodingProblem::EmptyPicture);
    return format.writer.raster(canvas, DensityScale(density).density(), bytes);
}

WriteResult encodeVectorPicture(const DrawingRecord &record, const FileFormat &format, int density,
                                Bytes &bytes)
{
    if (format.kind != FormatKind::Vector)
        return WriteResult::unknownFormat(FormatKind::Vector, format.name);
    WriteResult result = format.writer.vector(record, DensityScale(density).density(), bytes);
    // An encoder that reports success yet leaves no bytes counts as failed, so no empty file gets
    // written as a picture.
    if (result.ok() && bytes.empty())
        return WriteResult::encoding(EncodingProblem::EmptyOutput);
    return result;
}

WriteResult writeImageFile(const RasterCanvas &canvas, const std::string &path,
                           const FileFormat &format, int density)
{
    Bytes bytes;
    WriteResult result = encodeImage(canvas, format, density, bytes);
    // The encoder knows no path, so its failure gets one here; writeFileBytes() adds it to its own
    // result.
    if (!result.ok())
        return result.atPath(path);
    return writeFileBytes(bytes, path);
}

WriteResult writeFileBytes(const Bytes &bytes, const std::string &path)
{
    const auto *data = reinterpret_cast<const char *>(bytes.data());
    // Only exactly "-" means standard output; "./-" names a file.
    WriteResult result = path == "-" ? writeAll(STDOUT_FILENO, data, bytes.size())
                                     : writeFileSafely(path, data, bytes.size());
    return result.atPath(path);
}

} // namespace konchoida
