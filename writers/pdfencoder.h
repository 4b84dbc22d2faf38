// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "writeresult.h"

namespace konchoida {

// The drawing record as a one-page PDF of the picture's size at `density` pixels an inch (a page
// of pixels x 72 / density points): the ground, then every fill and every polyline in the order
// drawn, as paths through the same pixel centres, with the same round ends and joins, as the
// SVG's (svgencoder.h). The page is drawn anew at any zoom. The file carries no date, so the same
// record gives the same bytes on every processor.
WriteResult encodePdf(const DrawingRecord &record, int density, Bytes &bytes);

} // namespace konchoida
