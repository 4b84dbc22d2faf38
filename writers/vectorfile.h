// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drawingrecord.h"

#include <QByteArray>

#include <string>

namespace konchoida {

// Draws the record as an SVG or PDF page of the picture's size, one pixel to one unit: the
// ground, then every polyline through the same pixel vertices as the raster with the same pen
// width, and every fill. On failure returns false and says why, in Czech.
bool encodeVectorPicture(const DrawingRecord &record, const std::string &format, QByteArray &bytes,
                         std::string *why);

// The two vector formats' encoders; on failure they say why, in Czech.
bool encodeSvg(const DrawingRecord &record, QByteArray &bytes, std::string &why);
bool encodePdf(const DrawingRecord &record, QByteArray &bytes, std::string &why);

} // namespace konchoida
