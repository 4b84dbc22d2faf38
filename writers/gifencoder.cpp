// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gifencoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace konchoida {

namespace {

// The program draws in these colours only; the GIF's palette holds them all. The construction's
// colours come after them only in an animation that shows it, whose palette then has eight
// entries, the last one free for the kept pixels.
constexpr Color kPalette[7] = {clWhite,           clBlack,           clYellow,           clRed,
                               clConstructionLine, clConstructionRod, clConstructionPoint};
constexpr int kPictureColours = 4;
constexpr int kConstructionColours = 7;

int gifWrite(GifFileType *gif, const GifByteType *data, int length)
{
    auto *bytes = static_cast<Bytes *>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// GIF delays are whole hundredths of a second, at most 65535 of them, and players stretch
// any delay under two hundredths to a tenth: the frames are paced to two hundredths at least,
// and a delay too long for one frame goes on in frames of one unchanged pixel. Within a frame's
// rectangle the pixels it leaves as they were are transparent, in a palette index the frame
// does not draw with, so the decoder keeps what is there and the file stores long runs.
class GifEncoder : public PacedFrameEncoder
{
public:
    GifEncoder(int width, int height)
        : PacedFrameEncoder(width, height, 10, kMinDelayCs), m_width(width), m_height(height)
    {
        int status = 0;
        m_gif = EGifOpen(&m_bytes, gifWrite, &status);
        if (!m_gif)
            cannotStart(libraryFailure(status));
    }
    ~GifEncoder() override
    {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }

private:
    static constexpr std::int64_t kMinDelayCs = 2;
    static constexpr std::int64_t kMaxDelayCs = 65535;
    // A pixel of the pending frame that stays as the picture shows it.
    static constexpr GifPixelType kKept = 0xFF;

    int paletteIndex(std::uint32_t word) const
    {
        for (int i = 0; i < m_colours; ++i)
            if (kPalette[i] == (word & 0xFFFFFF))
                return i;
        return -1;
    }

    // The screen and the palette, written before the first frame: by then the encoder knows
    // whether the construction's colours are wanted.
    bool begin()
    {
        m_begun = true;
        m_colours = constructionColours ? kConstructionColours : kPictureColours;
        const int entries = constructionColours ? 8 : 4;
        EGifSetGifVersion(m_gif, true);
        GifColorType colours[8] = {};
        for (int i = 0; i < m_colours; ++i)
            colours[i] = {static_cast<GifByteType>(kPalette[i] >> 16),
                          static_cast<GifByteType>(kPalette[i] >> 8),
                          static_cast<GifByteType>(kPalette[i])};
        ColorMapObject *map = GifMakeMapObject(entries, colours);
        const bool ok = map &&
                        EGifPutScreenDesc(m_gif, m_width, m_height, entries == 8 ? 3 : 2, 0, map) ==
                            GIF_OK &&
                        putLoopForever();
        GifFreeMapObject(map);
        return ok;
    }

    WriteResult take(const RasterCanvas &canvas, const Rect &area, bool merge) override
    {
        if (!m_begun && (!m_gif || !begin()))
            return gifFailure();
        const Rect frame = merge ? unite(m_area, area) : area;
        const int frameWidth = frame.right - frame.left;
        std::vector<GifPixelType> pixels(static_cast<std::size_t>(frameWidth) *
                                             static_cast<std::size_t>(frame.bottom - frame.top),
                                         kKept);
        const auto at = [&](int x, int y) {
            return static_cast<std::size_t>(y - frame.top) * static_cast<std::size_t>(frameWidth) +
                   static_cast<std::size_t>(x - frame.left);
        };
        if (merge)
            for (int y = m_area.top; y < m_area.bottom; ++y)
                std::copy_n(m_pixels.begin() + (y - m_area.top) * (m_area.right - m_area.left),
                            m_area.right - m_area.left,
                            pixels.begin() + static_cast<std::ptrdiff_t>(at(m_area.left, y)));
        const std::vector<std::uint32_t> &before = shown();
        for (int y = area.top; y < area.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * canvas.width();
            for (int x = area.left; x < area.right; ++x) {
                const std::uint32_t word = canvas.bits()[row + x];
                if (word == before[row + x])
                    continue;
                const int index = paletteIndex(word);
                if (index < 0)
                    return WriteResult::encoding(EncodingProblem::ColourOutsidePalette);
                pixels[at(x, y)] = static_cast<GifPixelType>(index);
            }
        }
        m_area = frame;
        m_pixels = std::move(pixels);
        return {};
    }

    WriteResult put(std::int64_t delay) override
    {
        // The kept pixels take an index the frame draws nothing with; when it draws with all
        // four colours, they are drawn again as they are.
        const int entries = m_colours == kPictureColours ? 4 : 8;
        bool used[9] = {};
        for (GifPixelType pixel : m_pixels)
            used[pixel == kKept ? entries : pixel] = true;
        int transparent = NO_TRANSPARENT_COLOR;
        if (used[entries]) {
            for (int i = entries - 1; i >= 0 && transparent == NO_TRANSPARENT_COLOR; --i)
                if (!used[i])
                    transparent = i;
            for (int y = m_area.top; y < m_area.bottom; ++y)
                for (int x = m_area.left; x < m_area.right; ++x) {
                    GifPixelType &pixel =
                        m_pixels[static_cast<std::size_t>(y - m_area.top) *
                                     static_cast<std::size_t>(m_area.right - m_area.left) +
                                 static_cast<std::size_t>(x - m_area.left)];
                    if (pixel == kKept)
                        pixel = static_cast<GifPixelType>(
                            transparent != NO_TRANSPARENT_COLOR
                                ? transparent
                                : paletteIndex(shown()[static_cast<std::size_t>(y) * m_width + x]));
                }
        }
        // The longest part a frame can hold that leaves no rest too short for a frame.
        const auto partOf = [](std::int64_t rest) {
            std::int64_t part = std::min(rest, kMaxDelayCs);
            if (rest - part > 0 && rest - part < kMinDelayCs)
                part = rest - kMinDelayCs;
            return part;
        };
        const std::int64_t first = partOf(delay);
        if (!putFrame(m_area, m_pixels.data(), first, transparent))
            return gifFailure();
        delay -= first;
        // The rest of a long delay: the frame's first pixel drawn again as it shows, changing
        // nothing.
        const Rect dot{m_area.left, m_area.top, m_area.left + 1, m_area.top + 1};
        const GifPixelType shownPixel = static_cast<GifPixelType>(
            paletteIndex(shown()[static_cast<std::size_t>(dot.top) * m_width + dot.left]));
        while (delay > 0) {
            const std::int64_t part = partOf(delay);
            if (!putFrame(dot, &shownPixel, part, NO_TRANSPARENT_COLOR))
                return gifFailure();
            delay -= part;
        }
        return {};
    }

    WriteResult close(Bytes &bytes) override
    {
        if (!m_begun && m_gif && !begin())
            return gifFailure();
        int status = 0;
        const int result = EGifCloseFile(m_gif, &status);
        m_gif = nullptr;
        if (result != GIF_OK)
            return libraryFailure(status);
        bytes = std::move(m_bytes);
        return {};
    }

    bool putFrame(const Rect &area, const GifPixelType *pixels, std::int64_t delayCs,
                  int transparent)
    {
        if (!m_gif)
            return false;
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = static_cast<int>(delayCs);
        control.TransparentColor = transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        const int width = area.right - area.left;
        if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(m_gif, area.left, area.top, width, area.bottom - area.top, false,
                             nullptr) != GIF_OK)
            return false;
        for (int y = area.top; y < area.bottom; ++y, pixels += width)
            if (EGifPutLine(m_gif, const_cast<GifPixelType *>(pixels), width) != GIF_OK)
                return false;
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

    // What the library says of its last failure.
    WriteResult gifFailure() const { return libraryFailure(m_gif ? m_gif->Error : 0); }

    Bytes m_bytes;
    GifFileType *m_gif = nullptr;
    int m_width;
    int m_height;
    bool m_begun = false;
    int m_colours = kPictureColours;
    // The frame whose delay is not known yet: its area and its palette indices, kKept where
    // it leaves the picture as it was.
    Rect m_area;
    std::vector<GifPixelType> m_pixels;
};

} // namespace

std::unique_ptr<FrameEncoder> newGifEncoder(int width, int height)
{
    return std::make_unique<GifEncoder>(width, height);
}

} // namespace konchoida
