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

} // namespace konchoida
