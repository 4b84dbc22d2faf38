// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "density.h"
#include "rastercanvas.h"
#include "writeresult.h"

#include <cstdint>

namespace konchoida {

// Every picture file states the density of the screen it was drawn for (the SVG's size and the
// PDF's page follow it), so that a picture has the size it had on that screen whatever its
// format. `density` is in pixels an inch, kMinDensity to kMaxDensity.

// A density in pixels a metre, to the nearest whole number, as PNG and BMP store it: 3780 at
// 96 pixels an inch.
constexpr std::uint32_t pixelsPerMetre(int density)
{
    return static_cast<std::uint32_t>(mulDivRounded(density, 5000, 127)); // an inch: 0.0254 m
}

// The program draws in four colours only: white, black, yellow and red. A picture of these
// is written as indices into that palette, straight from the raster's words.

// A PNG with a 2-bit palette. False, and nothing written, when the canvas holds another colour.
bool encodePalettePng(const RasterCanvas &canvas, int density, Bytes &bytes);
// A BMP with a 4-bit palette (BMP has no 2-bit one). False when the canvas holds another
// colour.
bool encodePaletteBmp(const RasterCanvas &canvas, int density, Bytes &bytes);
// A PNG or BMP of any picture: the palette one above, or for a picture of other colours an
// 8-bit RGB PNG or a 24-bit BMP.
WriteResult encodePng(const RasterCanvas &canvas, int density, Bytes &bytes);
WriteResult encodeBmp(const RasterCanvas &canvas, int density, Bytes &bytes);
// A binary PPM: its header, then the red, green and blue bytes of every pixel, row by row. The
// format has no field for a density.
WriteResult encodePpm(const RasterCanvas &canvas, int density, Bytes &bytes);
// A baseline JPEG at this quality without chroma subsampling, so thin coloured lines keep their
// colour; its JFIF header states the density in dots an inch.
WriteResult encodeJpeg(const RasterCanvas &canvas, int quality, int density, Bytes &bytes);
// A lossless WebP. WebP has no field for a density (only metadata that viewers do not read for
// it), so the file states none.
WriteResult encodeWebp(const RasterCanvas &canvas, int density, Bytes &bytes);

} // namespace konchoida
