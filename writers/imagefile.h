// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "formats.h"
#include "rastercanvas.h"
#include "writeresult.h"

#include <string>
#include <vector>

namespace konchoida {

// The names a raster format goes by, lower case: png, bmp, ppm, jpg, jpeg and webp.
std::vector<std::string> imageFormats();

// The raster format a file is written in: `format` when given, else the one its suffix names,
// else the first of the table (PNG).
std::string imageFormatFor(const std::string &path, const std::string &format);

// Encodes the canvas in the raster format `format` names.
WriteResult encodeImage(const RasterCanvas &canvas, const std::string &format, Bytes &bytes);

// Encodes the record in the vector format `format` names (SVG or PDF), a page of the picture's
// size, one pixel to one unit.
WriteResult encodeVectorPicture(const DrawingRecord &record, const std::string &format,
                                Bytes &bytes);

// Writes the canvas to `path` in `format` (empty: imageFormatFor()), as writeFileBytes() writes
// bytes.
WriteResult writeImageFile(const RasterCanvas &canvas, const std::string &path,
                           const std::string &format);

// Writes the bytes to `path`, or to standard output for "-". A file is written through a
// temporary file beside it that replaces it only once complete, a device or a pipe directly,
// and a writable file in a folder that takes no new file in place (see writeFileSafely()). On
// failure an existing file is left as it was (except after a failed write in place). The result
// names the path.
WriteResult writeFileBytes(const Bytes &bytes, const std::string &path);

} // namespace konchoida
