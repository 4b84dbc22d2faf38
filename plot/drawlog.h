// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commandscript.h"
#include "drawingrecord.h"
#include "surfaces.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace konchoida {

// What a picture drew since it was last white, as the canvas drew it: its lines with their pens
// and its fills, each stamped with the counted ticks begun before it, as the session's
// ScriptRecorder counts them. Replayed onto a white canvas with a FrameTaker taking the frames at
// the same ticks, it gives the animation of the script, frame for frame and changed area for
// changed area, without computing a single curve point again.
//
// Lines whose pen's box misses the raster change nothing there, not even its changed area: they
// are left out, so that a run of ticks off the picture is one entry. The rest is delta-encoded,
// a tick that continues the curve by a few pixels in one byte. Past `limit` bytes the log is
// dropped until the script next starts anew; the script's replay then gives the same frames.
//
// Attach it to the picture (DrawingSurface::setRecorder) while the script is empty, so that it
// starts where the script does; attached later, it starts at the script's next start.
class DrawLog final : public CanvasRecorder
{
public:
    // A few tens of MiB: a curve inside the picture costs about a byte a tick, so this holds
    // tens of millions of them.
    static constexpr std::size_t kDefaultLimit = std::size_t{32} << 20;

    // Follows the recorder's script, and must not outlive the recorder.
    explicit DrawLog(const ScriptRecorder &recorder, const PictureSize &size = {},
                     std::size_t limit = kDefaultLimit);

    void addLine(Color color, int penWidth, Vertex from, Vertex to) override;
    void addFill(const Rect &clipped, Color color) override;

    // Stops keeping the log until the script starts anew, its memory freed.
    void drop();
    // Whether the log of the script as it stands was dropped.
    bool dropped() const { return m_dropped && m_restarts == m_script.restarts(); }
    // The bytes held for the script as it stands (the entries, without a header).
    std::size_t size() const { return m_restarts == m_script.restarts() ? m_body.size() : 0; }

    // The log of the script as it stands, as bytes that name it (its checksum and its ticks)
    // and the picture's size; empty when it was dropped or the script refused ticks.
    std::vector<std::uint8_t> bytes() const;

private:
    void put(std::uint8_t byte) { m_body.push_back(byte); }
    void putNumber(std::uint64_t value);
    void putSigned(std::int64_t value);
    // Starts over when the script has; false while the log is dropped.
    bool follow();
    // Writes the ticks begun since the last entry, all or all but one (which the next entry's
    // byte then carries); returns whether one was kept.
    bool flushTicks(bool keepOne);
    void checkLimit();
    // Room for one more entry, so that writing it cannot throw; false, the log dropped, when
    // memory lacks.
    bool makeRoom();

    const ScriptRecorder &m_recorder;
    const CommandScript &m_script;
    int m_width;
    int m_height;
    std::size_t m_limit;
    std::vector<std::uint8_t> m_body;
    std::uint64_t m_restarts = 0; // the script's start the body belongs to
    std::int64_t m_stamp = 0;     // the ticks the body has told
    Color m_penColor = 0;
    int m_penWidth = 0; // none yet: the first line states its pen
    Vertex m_end;       // where the last line logged ended
    bool m_dropped = false;
};

// A log's bytes, as bytesFor() gave them (the page hands them to its Worker).
struct DrawLogBytes
{
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
};

// Whether the log was drawn along exactly this script on a picture of `size`, and is whole.
bool drawLogFits(DrawLogBytes log, const CommandScript &script, const PictureSize &size = {});

// Replays a log that fits the script onto a white picture of `size` and hands `frames`
// snapshots to the sink, the same frames and changed areas as replayScript gives for the
// script. Returns false when the sink stopped it or the log does not fit (then before any
// frame).
bool replayDrawLog(DrawLogBytes log, const CommandScript &script, std::int64_t frames,
                   const FrameSink &sink, const PictureSize &size = {});

} // namespace konchoida
