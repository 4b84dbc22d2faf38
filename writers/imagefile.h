// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formats.h"
#include "rastercanvas.h"

#include <string>
#include <vector>

class QByteArray;
class QIODevice;

namespace konchoida {

// The names a raster format goes by, lower case: png, bmp, ppm, jpg, jpeg and webp.
std::vector<std::string> imageFormats();

// Writes the canvas to `path` in `format` (empty: by the suffix, PNG when the suffix names no
// format), as writeFileBytes() writes bytes.
bool writeImageFile(const RasterCanvas &canvas, const std::string &path, const std::string &format,
                    std::string *error, int *errnum = nullptr);

// Writes the bytes to `path`, or to standard output for "-". A file is written through a
// temporary file beside it that replaces it only once complete, a device or a pipe directly,
// and a writable file in a folder that takes no new file in place (see writeFileSafely()). On
// failure an existing file is left as it was (except after a failed write in place), `error`
// (when given) says why in Czech and `errnum` (when given) holds the system's error number, 0
// when the failure was not the system's.
bool writeFileBytes(const QByteArray &bytes, const std::string &path, std::string *error,
                    int *errnum = nullptr);

// Writes the canvas in `format` to an open device, for instance standard output; `what` names
// the device in the error text.
bool writeImage(const RasterCanvas &canvas, QIODevice &device, const std::string &format,
                const std::string &what, std::string *error);

} // namespace konchoida
