// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gifencoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace konchoida {

namespace {

// The program draws in these colours only; the GIF's palette holds them all.
constexpr Color kPalette[4] = {clWhite, clBlack, clYellow, clRed};

int gifWrite(GifFileType *gif, const GifByteType *data, int length)
{
    auto *bytes = static_cast<Bytes *>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// GIF delays are whole hundredths of a second, at most 65535 of them, and players stretch
// any delay under two hundredths to a tenth. So a frame waits until it can start two
// hundredths after the frame before it (its drawing then goes with the next frame that
// can), a frame that changes no pixel only lengthens the one before it, and a delay too long
// for one frame goes on in frames of one unchanged pixel. Every frame starts at its own time
// rounded to a hundredth, so the total is exact.
class GifEncoder : public FrameEncoder
{
public:
    GifEncoder(int width, int height)
        : m_shown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
    {
        int status = 0;
        m_gif = EGifOpen(&m_bytes, gifWrite, &status);
        if (!m_gif) {
            m_failure = libraryFailure(status);
            return;
        }
        EGifSetGifVersion(m_gif, true);
        GifColorType colours[4];
        for (int i = 0; i < 4; ++i)
            colours[i] = {static_cast<GifByteType>(kPalette[i] >> 16),
                          static_cast<GifByteType>(kPalette[i] >> 8),
                          static_cast<GifByteType>(kPalette[i])};
        ColorMapObject *map = GifMakeMapObject(4, colours);
        const bool ok =
            map && EGifPutScreenDesc(m_gif, width, height, 2, 0, map) == GIF_OK && putLoopForever();
        GifFreeMapObject(map);
        if (!ok) {
            fail();
            EGifCloseFile(m_gif, nullptr);
            m_gif = nullptr;
        }
    }
    ~GifEncoder() override
    {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }

    WriteResult addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                         std::int64_t endMs, bool last) override
    {
        if (!m_gif)
            return m_failure;
        const std::int64_t startCs = (startMs + 5) / 10;
        const std::int64_t endCs = (endMs + 5) / 10;
        m_carried = unite(m_carried, changed);
        if (!m_pending) {
            m_pending = Pending{};
            m_carried = {};
            return capture(canvas, {0, 0, canvas.width(), canvas.height()}, 0);
        }
        // The last frame must show, and last long enough; else it replaces the frame before.
        const bool early =
            startCs < m_pending->startCs + kMinDelayCs || (last && endCs - startCs < kMinDelayCs);
        if (early && !last)
            return {};
        const Rect area = changedArea(canvas, m_shown, m_carried);
        m_carried = {};
        if (area.isEmpty())
            return {};
        if (early)
            return capture(canvas, unite(m_pending->area, area), m_pending->startCs);
        if (!flush(startCs))
            return m_failure;
        return capture(canvas, area, startCs);
    }

    WriteResult finish(std::int64_t endMs, Bytes &bytes) override
    {
        if (!m_gif || !m_pending)
            return m_failure;
        const std::int64_t endCs = (endMs + 5) / 10;
        if (!flush(endCs))
            return m_failure;
        int status = 0;
        const int result = EGifCloseFile(m_gif, &status);
        m_gif = nullptr;
        if (result != GIF_OK)
            return libraryFailure(status);
        bytes = std::move(m_bytes);
        return {};
    }

private:
    static constexpr std::int64_t kMinDelayCs = 2;
    static constexpr std::int64_t kMaxDelayCs = 65535;

    // The frame whose delay is not known yet: its area and its palette indices.
    struct Pending
    {
        Rect area;
        std::vector<GifPixelType> pixels;
        std::int64_t startCs = 0;
    };

    static int paletteIndex(std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
            if (kPalette[i] == (word & 0xFFFFFF))
                return i;
        return -1;
    }

    WriteResult capture(const RasterCanvas &canvas, const Rect &area, std::int64_t startCs)
    {
        m_pending->area = area;
        m_pending->startCs = startCs;
        m_pending->pixels.clear();
        m_pending->pixels.reserve(static_cast<std::size_t>(area.right - area.left) *
                                  static_cast<std::size_t>(area.bottom - area.top));
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint32_t *row = canvas.bits() + static_cast<std::size_t>(y) * canvas.width();
            for (int x = area.left; x < area.right; ++x) {
                const int index = paletteIndex(row[x]);
                if (index < 0)
                    return WriteResult::encoding(EncodingProblem::ColourOutsidePalette);
                m_pending->pixels.push_back(static_cast<GifPixelType>(index));
            }
        }
        show(canvas, m_shown, area);
        return {};
    }

    // Writes the pending frame to last until `endCs`.
    bool flush(std::int64_t endCs)
    {
        std::int64_t delay = endCs - m_pending->startCs;
        const Rect &area = m_pending->area;
        // The longest part a frame can hold that leaves no rest too short for a frame.
        const auto partOf = [](std::int64_t rest) {
            std::int64_t part = std::min(rest, kMaxDelayCs);
            if (rest - part > 0 && rest - part < kMinDelayCs)
                part = rest - kMinDelayCs;
            return part;
        };
        const std::int64_t first = partOf(delay);
        if (!putFrame(area, m_pending->pixels.data(), first))
            return false;
        delay -= first;
        // The rest of a long delay: the frame's first pixel drawn again, changing nothing.
        const Rect dot{area.left, area.top, area.left + 1, area.top + 1};
        while (delay > 0) {
            const std::int64_t part = partOf(delay);
            if (!putFrame(dot, m_pending->pixels.data(), part))
                return false;
            delay -= part;
        }
        return true;
    }

    bool putFrame(const Rect &area, const GifPixelType *pixels, std::int64_t delayCs)
    {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = static_cast<int>(delayCs);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        const int width = area.right - area.left;
        if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(m_gif, area.left, area.top, width, area.bottom - area.top, false,
                             nullptr) != GIF_OK)
            return fail();
        for (int y = area.top; y < area.bottom; ++y, pixels += width)
            if (EGifPutLine(m_gif, const_cast<GifPixelType *>(pixels), width) != GIF_OK)
                return fail();
        return true;
    }

    // The Netscape extension that browsers read as "repeat for ever".
    bool putLoopForever()
    {
        static const GifByteType name[] = "NETSCAPE2.0";
        static const GifByteType loop[3] = {1, 0, 0};
        return EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(m_gif, 11, name) == GIF_OK &&
               EGifPutExtensionBlock(m_gif, 3, loop) == GIF_OK &&
               EGifPutExtensionTrailer(m_gif) == GIF_OK;
    }

    static WriteResult libraryFailure(int status)
    {
        const char *text = GifErrorString(status);
        return WriteResult::encoding(EncodingProblem::Library, text ? text : "", status);
    }

    bool fail()
    {
        m_failure = libraryFailure(m_gif ? m_gif->Error : 0);
        return false;
    }

    // What an encoder that cannot go on answers: no frame yet, or the library's failure.
    WriteResult m_failure = WriteResult::encoding(EncodingProblem::EmptyOutput);
    Bytes m_bytes;
    GifFileType *m_gif = nullptr;
    std::vector<std::uint32_t> m_shown;
    std::optional<Pending> m_pending;
    Rect m_carried; // drawn since the pending frame, not yet in any frame
};

} // namespace

std::unique_ptr<FrameEncoder> newGifEncoder(int width, int height)
{
    return std::make_unique<GifEncoder>(width, height);
}

} // namespace konchoida
