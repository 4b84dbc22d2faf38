// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "rastercanvas.h"
#include "writeresult.h"

namespace konchoida {

// Any picture, in a format of Qt's image writer ("png", "bmp", "ppm").
WriteResult encodeQtImage(const RasterCanvas &canvas, const char *format, Bytes &bytes);

} // namespace konchoida
