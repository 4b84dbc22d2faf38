// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rastercanvas.h"

#include <optional>
#include <string>

namespace konchoida {

// The image format a file name asks for by its suffix, compared without regard to case:
// "png", "bmp" or "ppm"; nothing for any other suffix or none.
std::optional<std::string> imageFormatForPath(const std::string &path);

// Writes the canvas as an 8-bit RGB PNG, a 24-bit BMP or a binary PPM, by the suffix of
// `path`. On failure returns false and, when `error` is given, says why there; a file left
// half written is removed.
bool writeImageFile(const RasterCanvas &canvas, const std::string &path, std::string *error);

} // namespace konchoida
