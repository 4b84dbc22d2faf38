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

// The encoders and writers take the format as the caller found it in the table (formats.h),
// once: the tool as it reads its command line, the window as its dialog accepts a name. The
// density is that of the screen the picture was drawn for, in pixels an inch, which the file
// states so that it keeps the picture's size on that screen; one beyond kMinDensity to
// kMaxDensity counts as the nearest of those, as the layout counts it.

// Encodes the canvas in a raster format.
WriteResult encodeImage(const RasterCanvas &canvas, const FileFormat &format, int density,
                        Bytes &bytes);

// Encodes the record in a vector format (SVG or PDF), a page of the picture's size at the
// density, one pixel to one unit of the drawing.
WriteResult encodeVectorPicture(const DrawingRecord &record, const FileFormat &format, int density,
                                Bytes &bytes);

// Writes the canvas to `path` in a raster format, as writeFileBytes() writes bytes.
WriteResult writeImageFile(const RasterCanvas &canvas, const std::string &path,
                           const FileFormat &format, int density);

// Writes the bytes to `path`, or to standard output for "-". A file is written through a
// temporary file beside it that replaces it only once complete, a device or a pipe directly,
// and a writable file in a folder that takes no new file in place (see writeFileSafely()). On
// failure an existing file is left as it was (except after a failed write in place). The result
// names the path.
WriteResult writeFileBytes(const Bytes &bytes, const std::string &path);

} // namespace konchoida
