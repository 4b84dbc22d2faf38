// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "writeresult.h"

namespace konchoida {

// The drawing record as an SVG of the picture's size, one pixel to one unit of its view box: the
// ground, then every fill and every polyline in the order drawn. Its width and height state the
// picture's size at `density` pixels an inch: at 96 its pixels, which CSS counts 96 to the inch,
// at any other density points (pixels x 72 / density, the PDF's page), so that a viewer shows
// it as large as the screen it was drawn for showed it. A line runs through the centres of the
// pixels the raster steps through, with round ends and joins of the pen's width, and only where
// its pen touches the picture. Drawn without smoothing ("crispEdges"), at its own size, it sets
// exactly the raster's pixels for the pens of width 1 and 2 the program uses; enlarged, it is
// drawn anew. The same record gives the same bytes on every processor.
WriteResult encodeSvg(const DrawingRecord &record, int density, Bytes &bytes);

} // namespace konchoida
