// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "rastercanvas.h"
#include "writeresult.h"

#include <cstdint>
#include <utility>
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
    // When the whole animation ends, in milliseconds, if the caller knows it before the last
    // frame; an encoder that paces its frames then starts none too close to the end.
    std::int64_t knownEndMs = -1;
    // The frames may hold the construction's colours beside the picture's, set before the first
    // frame; an encoder with a palette makes room for them.
    bool constructionColours = false;
};

// An encoder whose frames last no less than a format's least delay, in whole units of the
// format's time: a frame waits until it can start that long after the frame before it (its
// drawing then goes with the next frame that can), a frame that changes no pixel only lengthens
// the one before it, and the last frame lasts that long at least. Every frame starts at its own
// time rounded to a unit, so the total is exact to a unit. The first failure stays: every later
// call answers it.
class PacedFrameEncoder : public FrameEncoder
{
public:
    PacedFrameEncoder(int width, int height, int unitMs, std::int64_t leastUnits);
    WriteResult addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                         std::int64_t endMs, bool last) final;
    WriteResult finish(std::int64_t endMs, Bytes &bytes) final;

protected:
    // Takes `area` of the canvas as the pending frame's picture, or adds it to that picture
    // with `merge`; what changes lies where the canvas differs from shown(). The first frame
    // is the whole canvas.
    virtual WriteResult take(const RasterCanvas &canvas, const Rect &area, bool merge) = 0;
    // Writes the pending frame, to last `units`.
    virtual WriteResult put(std::int64_t units) = 0;
    // Ends the file into `bytes`.
    virtual WriteResult close(Bytes &bytes) = 0;
    // The canvas's words as the file shows them so far, the pending frame's once taken.
    const std::vector<std::uint32_t> &shown() const { return m_shown; }
    // An encoder that could not start tells why here, in its constructor.
    void cannotStart(WriteResult why) { m_failure = std::move(why); }

private:
    std::int64_t units(std::int64_t ms) const { return (ms + m_unitMs / 2) / m_unitMs; }
    WriteResult takeAndShow(const RasterCanvas &canvas, const Rect &area, bool merge);
    // Keeps a failure for every later call.
    WriteResult remember(WriteResult result);

    std::vector<std::uint32_t> m_shown;
    int m_unitMs;
    std::int64_t m_leastUnits;
    bool m_started = false;
    std::int64_t m_pendingStart = 0; // in units
    Rect m_carried;                  // drawn since the pending frame, not yet in any frame
    WriteResult m_failure;           // success until something fails
};

// The part of `area` (clipped to the canvas) where the canvas differs from `shown`, which
// holds the canvas's words as the file shows them so far; empty when no pixel differs.
Rect changedArea(const RasterCanvas &canvas, const std::vector<std::uint32_t> &shown, Rect area);
// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect &a, const Rect &b);
// Copies the area of the canvas into `shown`.
void show(const RasterCanvas &canvas, std::vector<std::uint32_t> &shown, const Rect &area);

} // namespace konchoida
