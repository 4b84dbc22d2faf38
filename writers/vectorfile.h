// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "writeresult.h"

#include <string>

namespace konchoida {

// The PDF's encoder, through Qt's painter (the SVG's is svgencoder.h): a page of the picture's
// size, one pixel to one unit, the ground, every polyline with the raster's pen width, and
// every fill.
WriteResult encodePdf(const DrawingRecord &record, Bytes &bytes);

} // namespace konchoida
