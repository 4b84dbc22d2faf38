// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "writeresult.h"

#include <string>

namespace konchoida {

// Writes the record as an SVG or PDF page of the picture's size, one pixel to one unit: the
// ground, then every polyline through the same pixel vertices as the raster with the same pen
// width, and every fill.
WriteResult encodeVectorPicture(const DrawingRecord &record, const std::string &format,
                                Bytes &bytes);

// The PDF's encoder, through Qt's painter (the SVG's is svgencoder.h).
WriteResult encodePdf(const DrawingRecord &record, Bytes &bytes);

} // namespace konchoida
