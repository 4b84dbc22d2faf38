// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "rastercanvas.h"
#include "writeresult.h"

#include <cstdint>
#include <vector>

namespace konchoida {

// What an animation format's encoder does with the frames of the growth, each drawn in full on
// the canvas, one after another.
class FrameEncoder
{
public:
    virtual ~FrameEncoder() = default;
    // The picture as shown from startMs to endMs (the last frame: up to the end, the hold
    // included); `changed` bounds what was drawn since the previous frame. An encoder that
    // could not start fails its first frame.
    virtual WriteResult addFrame(const RasterCanvas &canvas, const Rect &changed,
                                 std::int64_t startMs, std::int64_t endMs, bool last) = 0;
    virtual WriteResult finish(std::int64_t endMs, Bytes &bytes) = 0;
};

// The part of `area` (clipped to the canvas) where the canvas differs from `shown`, which
// holds the canvas's words as the file shows them so far; empty when no pixel differs.
Rect changedArea(const RasterCanvas &canvas, const std::vector<std::uint32_t> &shown, Rect area);
// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect &a, const Rect &b);
// Copies the area of the canvas into `shown`.
void show(const RasterCanvas &canvas, std::vector<std::uint32_t> &shown, const Rect &area);

} // namespace konchoida
