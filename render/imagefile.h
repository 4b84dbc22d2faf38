// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rastercanvas.h"

#include <optional>
#include <string>
#include <vector>

class QByteArray;
class QIODevice;

namespace konchoida {

// The formats a picture can be written in, lower case: png, bmp, ppm, jpg, jpeg and webp.
std::vector<std::string> imageFormats();

// Whether `format` (lower case) is one of imageFormats().
bool isImageFormat(const std::string &format);

// The suffix of a file name after its last ".", in lower case; empty when it has none.
std::string fileSuffix(const std::string &path);

// The image format a file name asks for by its suffix, lower case, compared without regard to
// case; nothing when the suffix is missing or names no format of imageFormats().
std::optional<std::string> imageFormatForPath(const std::string &path);

// Writes the canvas to `path` in `format` (empty: by the suffix, PNG when the suffix names no
// format). The picture goes to a temporary file beside the target, which replaces the target
// only once it is complete; on failure the target is left as it was, and `error` (when given)
// says why, in Czech. A target that is a device or a pipe is written directly.
bool writeImageFile(const RasterCanvas &canvas, const std::string &path, const std::string &format,
                    std::string *error);

// Writes the bytes to `path` as writeImageFile() writes a picture: through a temporary file
// that replaces the target only once complete, or directly to a device or a pipe. On failure
// the target is left as it was and `error` (when given) says why, in Czech.
bool writeFileBytes(const QByteArray &bytes, const std::string &path, std::string *error);

// Writes the canvas in `format` to an open device, for instance standard output; `what` names
// the device in the error text.
bool writeImage(const RasterCanvas &canvas, QIODevice &device, const std::string &format,
                const std::string &what, std::string *error);

} // namespace konchoida
