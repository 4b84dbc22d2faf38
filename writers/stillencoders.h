// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "rastercanvas.h"
#include "writeresult.h"

namespace konchoida {

// Every picture file states this resolution (and the SVG's pixels and the PDF's page follow
// it), so that a picture has one physical size whatever its format: 96 pixels an inch.
inline constexpr int kPixelsPerInch = 96;
// The same in pixels a metre, rounded, as PNG and BMP store it.
inline constexpr int kPixelsPerMetre = 3780;

// The program draws in four colours only: white, black, yellow and red. A picture of these
// is written as indices into that palette, straight from the raster's words.

// A PNG with a 2-bit palette. False, and nothing written, when the canvas holds another colour.
bool encodePalettePng(const RasterCanvas &canvas, Bytes &bytes);
// A BMP with a 4-bit palette (BMP has no 2-bit one). False when the canvas holds another
// colour.
bool encodePaletteBmp(const RasterCanvas &canvas, Bytes &bytes);
// A PNG or BMP of any picture: the palette one above, or for a picture of other colours an
// 8-bit RGB PNG or a 24-bit BMP.
WriteResult encodePng(const RasterCanvas &canvas, Bytes &bytes);
WriteResult encodeBmp(const RasterCanvas &canvas, Bytes &bytes);
// A binary PPM: its header, then the red, green and blue bytes of every pixel, row by row.
WriteResult encodePpm(const RasterCanvas &canvas, Bytes &bytes);
// A baseline JPEG at this quality without chroma subsampling, so thin coloured lines keep their
// colour.
WriteResult encodeJpeg(const RasterCanvas &canvas, int quality, Bytes &bytes);
// A lossless WebP.
WriteResult encodeWebp(const RasterCanvas &canvas, Bytes &bytes);

} // namespace konchoida
