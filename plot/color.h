// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace konchoida {

// A colour as 0xRRGGBB; the raster stores pixels as 0xFFRRGGBB.
using Color = std::uint32_t;

constexpr Color clBlack = 0x000000;
constexpr Color clYellow = 0xFFFF00;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clRed = 0xFF0000;

// The construction laid over the picture: none of them is the axes' yellow, the curve's black
// or the labels' red, and each stands out from the white ground by more than 3:1.
constexpr Color clConstructionLine = 0x008000; // the line y = b and the mark at Q: 5.1:1
constexpr Color clConstructionRod = 0x0000FF;  // the rod and the pole: 8.6:1
constexpr Color clConstructionPoint = 0xC000C0; // the mark at the curve point P: 5.3:1

} // namespace konchoida
