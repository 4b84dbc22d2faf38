// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawlog.h"

#include "rastercanvas.h"

#include <algorithm>
#include <limits>
#include <new>

namespace konchoida {

namespace {

// The entries. A byte with the top bit set is a line that continues the last one by dx and dy
// in [-4, 3] with the same pen, bit 6 telling that a tick begins before it; the others are
// followed by their numbers (LEB128, signed ones zigzagged).
enum Entry : std::uint8_t {
    kTicks = 1, // n: that many counted ticks begin, drawing nothing
    kLine = 2,  // the start less the last end, then the end less the start
    kPen = 3,   // colour, width: the pen of the lines that follow
    kFill = 4,  // left, top, right, bottom (clipped to the raster), colour
};
constexpr std::uint8_t kShortLine = 0x80;
constexpr std::uint8_t kShortLineTick = 0x40;
constexpr int kShortLow = -4;
constexpr int kShortHigh = 3;
// The widest pen a log may name: the picture's pens are 1 and 2.
constexpr std::uint64_t kWidestPen = 64;

constexpr std::uint8_t kMagic[4] = {'K', 'D', 'L', '1'};
// The magic, the picture's width and height, the ticks, the script's checksum and the entries'.
constexpr std::size_t kHeaderSize = 4 + 4 + 4 + 8 + 8 + 8;

// FNV-1a over the entries, so that a log altered on its way is refused.
std::uint64_t entriesChecksum(const std::uint8_t *p, const std::uint8_t *end)
{
    std::uint64_t sum = 0xCBF29CE484222325u;
    for (; p != end; ++p)
        sum = (sum ^ *p) * 0x100000001B3u;
    return sum;
}

void setFixed(std::uint8_t *p, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t getFixed(const std::uint8_t *p, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{p[i]} << (8 * i);
    return value;
}

bool inInt32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Reads the entries of a log's body, telling `visit` of each; false for a body that is not
// whole and sound (an unknown entry, a number past its range, a line before any pen, a fill
// off the raster, ticks other than `ticks`) or when `visit` stops.
template <class Visit>
bool readEntries(const std::uint8_t *p, const std::uint8_t *end, int width, int height,
                 std::int64_t ticks, Visit &visit)
{
    std::int64_t begun = 0;
    bool hasPen = false;
    std::int64_t endX = 0;
    std::int64_t endY = 0;
    const auto number = [&](std::uint64_t &value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end)
                return false;
            const std::uint8_t byte = *p++;
            if (shift == 63 && (byte & 0x7E) != 0)
                return false;
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    };
    const auto signedNumber = [&](std::int64_t &value) {
        std::uint64_t raw;
        if (!number(raw))
            return false;
        value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
        return true;
    };
    const auto tick = [&](std::uint64_t n) {
        if (n == 0 || n > static_cast<std::uint64_t>(ticks - begun))
            return false;
        begun += static_cast<std::int64_t>(n);
        return visit.ticks(static_cast<std::int64_t>(n));
    };
    const auto line = [&](std::int64_t fromX, std::int64_t fromY, std::int64_t toX,
                          std::int64_t toY) {
        if (!hasPen || !inInt32(fromX) || !inInt32(fromY) || !inInt32(toX) || !inInt32(toY))
            return false;
        endX = toX;
        endY = toY;
        return visit.line({static_cast<std::int32_t>(fromX), static_cast<std::int32_t>(fromY)},
                          {static_cast<std::int32_t>(toX), static_cast<std::int32_t>(toY)});
    };
    while (p != end) {
        const std::uint8_t entry = *p++;
        if (entry & kShortLine) {
            if ((entry & kShortLineTick) && !tick(1))
                return false;
            const int dx = ((entry >> 3) & 7) + kShortLow;
            const int dy = (entry & 7) + kShortLow;
            if (!line(endX, endY, endX + dx, endY + dy))
                return false;
            continue;
        }
        switch (entry) {
        case kTicks: {
            std::uint64_t n;
            if (!number(n) || !tick(n))
                return false;
            break;
        }
        case kLine: {
            std::int64_t d[4];
            for (std::int64_t &v : d) {
                // A delta of two 32-bit coordinates stays within 33 bits.
                if (!signedNumber(v) || v > (std::int64_t{1} << 33) || v < -(std::int64_t{1} << 33))
                    return false;
            }
            const std::int64_t fromX = endX + d[0];
            const std::int64_t fromY = endY + d[1];
            if (!line(fromX, fromY, fromX + d[2], fromY + d[3]))
                return false;
            break;
        }
        case kPen: {
            std::uint64_t color, pen;
            if (!number(color) || !number(pen) || color > 0xFFFFFFFFu || pen < 1 ||
                pen > kWidestPen)
                return false;
            hasPen = true;
            if (!visit.pen(static_cast<Color>(color), static_cast<int>(pen)))
                return false;
            break;
        }
        case kFill: {
            std::int64_t r[4];
            for (std::int64_t &v : r) {
                if (!signedNumber(v))
                    return false;
            }
            std::uint64_t color;
            if (!number(color) || color > 0xFFFFFFFFu)
                return false;
            if (r[0] < 0 || r[1] < 0 || r[2] > width || r[3] > height || r[0] >= r[2] ||
                r[1] >= r[3])
                return false;
            const Rect rect{static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]),
                            static_cast<int>(r[3])};
            if (!visit.fill(rect, static_cast<Color>(color)))
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return begun == ticks;
}

// Draws the entries onto the canvas while the frame taker takes the frames at their ticks; with
// no canvas, only reads them, to tell whether the body is sound.
struct Draw
{
    RasterCanvas *canvas = nullptr;
    FrameTaker *frames = nullptr;
    bool ticks(std::int64_t n) { return !canvas || frames->ticksComing(n); }
    bool pen(Color color, int width)
    {
        if (canvas) {
            canvas->setPenColor(color);
            canvas->setPenWidth(width);
        }
        return true;
    }
    bool line(Vertex from, Vertex to)
    {
        if (canvas) {
            canvas->moveTo(from.x, from.y);
            canvas->lineTo(to.x, to.y);
        }
        return true;
    }
    bool fill(const Rect &rect, Color color)
    {
        if (canvas) {
            canvas->setBrushColor(color);
            canvas->fillRect(rect);
        }
        return true;
    }
};

} // namespace

DrawLog::DrawLog(const ScriptRecorder &recorder, const PictureSize &size, std::size_t limit)
    : m_recorder(recorder), m_script(recorder.script()), m_width(size.width), m_height(size.height),
      m_limit(limit), m_restarts(m_script.restarts())
{
    // A script under way began before the log: the log starts with the next one.
    if (!m_script.steps().empty() || m_script.totalTicks() != 0)
        drop();
}

bool DrawLog::follow()
{
    if (m_restarts != m_script.restarts()) {
        m_restarts = m_script.restarts();
        m_dropped = false;
        m_body.clear();
        m_stamp = 0;
        m_penColor = 0;
        m_penWidth = 0;
        m_end = {};
    }
    return !m_dropped;
}

void DrawLog::drop()
{
    m_dropped = true;
    m_body.clear();
    m_body.shrink_to_fit();
}

void DrawLog::checkLimit()
{
    if (m_body.size() > m_limit)
        drop();
}

bool DrawLog::makeRoom()
{
    // The longest entry, a pen and a line after the ticks before them, takes under 64 bytes.
    constexpr std::size_t kRoom = 64;
    if (m_body.capacity() - m_body.size() >= kRoom)
        return true;
    // Called from inside a tick: a lack of memory drops the log, it does not fail the tick.
    try {
        m_body.reserve(std::max(2 * m_body.capacity(), m_body.size() + kRoom));
        return true;
    } catch (const std::bad_alloc &) {
        drop();
        return false;
    }
}

void DrawLog::putNumber(std::uint64_t value)
{
    while (value >= 0x80) {
        put(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    put(static_cast<std::uint8_t>(value));
}

void DrawLog::putSigned(std::int64_t value)
{
    putNumber((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

bool DrawLog::flushTicks(bool keepOne)
{
    const std::int64_t begun = m_recorder.ticksBegun() - m_stamp;
    m_stamp = m_recorder.ticksBegun();
    const bool kept = keepOne && begun > 0;
    const std::int64_t n = begun - (kept ? 1 : 0);
    if (n > 0) {
        put(kTicks);
        putNumber(static_cast<std::uint64_t>(n));
    }
    return kept;
}

void DrawLog::addLine(Color color, int penWidth, Vertex from, Vertex to)
{
    // The raster's own test: a line whose pen's box misses it sets no pixel and marks nothing.
    const std::int64_t pen = penWidth;
    if (std::max(from.x, to.x) <= -pen || std::min(from.x, to.x) >= m_width ||
        std::max(from.y, to.y) <= -pen || std::min(from.y, to.y) >= m_height)
        return;
    if (!follow() || !makeRoom())
        return;
    if (color != m_penColor || penWidth != m_penWidth) {
        flushTicks(false);
        put(kPen);
        putNumber(color);
        putNumber(static_cast<std::uint64_t>(penWidth));
        m_penColor = color;
        m_penWidth = penWidth;
    }
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    if (from == m_end && dx >= kShortLow && dx <= kShortHigh && dy >= kShortLow &&
        dy <= kShortHigh) {
        const bool carriesTick = flushTicks(true);
        put(static_cast<std::uint8_t>(kShortLine | (carriesTick ? kShortLineTick : 0) |
                                      (dx - kShortLow) << 3 | (dy - kShortLow)));
    } else {
        flushTicks(false);
        put(kLine);
        putSigned(std::int64_t{from.x} - m_end.x);
        putSigned(std::int64_t{from.y} - m_end.y);
        putSigned(dx);
        putSigned(dy);
    }
    m_end = to;
    checkLimit();
}

void DrawLog::addFill(const Rect &clipped, Color color)
{
    if (!follow() || !makeRoom())
        return;
    flushTicks(false);
    put(kFill);
    putSigned(clipped.left);
    putSigned(clipped.top);
    putSigned(clipped.right);
    putSigned(clipped.bottom);
    putNumber(color);
    checkLimit();
}

std::vector<std::uint8_t> DrawLog::bytes() const
{
    // A log of an earlier script holds nothing of this one yet.
    const bool current = m_restarts == m_script.restarts();
    if ((current && m_dropped) || m_script.refusedTicks())
        return {};
    const std::int64_t ticks = m_script.totalTicks();
    std::vector<std::uint8_t> out(kHeaderSize);
    std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
    setFixed(&out[4], static_cast<std::uint32_t>(m_width), 4);
    setFixed(&out[8], static_cast<std::uint32_t>(m_height), 4);
    setFixed(&out[12], static_cast<std::uint64_t>(ticks), 8);
    setFixed(&out[20], scriptChecksum(m_script), 8);
    if (current) {
        out.reserve(kHeaderSize + m_body.size() + 11);
        out.insert(out.end(), m_body.begin(), m_body.end());
    }
    // The ticks begun since the last entry close the log.
    const std::int64_t left = ticks - (current ? m_stamp : 0);
    if (left > 0) {
        out.push_back(kTicks);
        for (std::uint64_t n = static_cast<std::uint64_t>(left); n != 0; n >>= 7)
            out.push_back(static_cast<std::uint8_t>(n >= 0x80 ? (n | 0x80) : n));
    }
    setFixed(&out[28], entriesChecksum(out.data() + kHeaderSize, out.data() + out.size()), 8);
    return out;
}

bool drawLogFits(DrawLogBytes log, const CommandScript &script, const PictureSize &size)
{
    if (!log.data || log.size < kHeaderSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), log.data))
        return false;
    const std::uint8_t *p = log.data + 4;
    if (getFixed(p, 4) != static_cast<std::uint32_t>(size.width) ||
        getFixed(p + 4, 4) != static_cast<std::uint32_t>(size.height) ||
        getFixed(p + 8, 8) != static_cast<std::uint64_t>(script.totalTicks()) ||
        getFixed(p + 16, 8) != scriptChecksum(script) ||
        getFixed(p + 24, 8) != entriesChecksum(log.data + kHeaderSize, log.data + log.size))
        return false;
    Draw check;
    return readEntries(log.data + kHeaderSize, log.data + log.size, size.width, size.height,
                       script.totalTicks(), check);
}

bool replayDrawLog(DrawLogBytes log, const CommandScript &script, std::int64_t frames,
                   const FrameSink &sink, const PictureSize &size)
{
    if (!drawLogFits(log, script, size))
        return false;
    OffscreenSurface image(size.width, size.height);
    RasterCanvas &canvas = image.canvas();
    FrameTaker frameTaker(canvas, frames, script.totalTicks(), sink);
    Draw draw{&canvas, &frameTaker};
    if (!readEntries(log.data + kHeaderSize, log.data + log.size, size.width, size.height,
                     script.totalTicks(), draw))
        return false;
    return frameTaker.finish();
}

} // namespace konchoida
