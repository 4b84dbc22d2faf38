// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drawingrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace konchoida {

// A pen block's top-left pixel.
struct PixelPoint
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const PixelPoint &) const = default;
};

// One subpath: the pixels where its straight pieces meet, each piece a run of equal steps
// between neighbouring pixels. A single point is a lone pixel, a piece of no length.
using PixelSubpath = std::vector<PixelPoint>;

// The pixels of a polyline at which the raster sets a pen block that meets a picture of
// width x height, as the subpaths the vector writers draw through the blocks' centres: with
// round ends and joins of the pen's width, the pieces between neighbours cover exactly the
// pixel centres of their blocks. Pixels that are not neighbours start a new subpath. Only the
// steps that can touch the picture are visited, so a line of 32-bit coordinates costs no more
// than one across the picture; the SVG and the PDF share this one geometry.
std::vector<PixelSubpath> polylinePixelPaths(const Polyline &line, int width, int height);

// The coordinate of the centre of a block of `pen` pixels whose first pixel is v, in halves of
// a pixel where needed: "10", "10.5", "-3.5".
std::string blockCentre(std::int64_t v, std::int64_t pen);

} // namespace konchoida
