// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationfile.h"

#include "imagefile.h"
#include "tooltexts.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace konchoida {

namespace {

// The part of `area` (clipped to the canvas) where the canvas differs from `shown`, which
// holds the canvas's words as the file shows them so far; empty when no pixel differs.
Rect changedArea(const RasterCanvas &canvas, const std::vector<std::uint32_t> &shown, Rect area)
{
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, canvas.width());
    area.bottom = std::min(area.bottom, canvas.height());
    Rect box{area.right, area.bottom, area.left, area.top};
    const std::uint32_t *bits = canvas.bits();
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * canvas.width();
        int x = area.left;
        while (x < area.right && bits[row + x] == shown[row + x])
            ++x;
        if (x == area.right)
            continue;
        int last = area.right - 1;
        while (bits[row + last] == shown[row + last])
            --last;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, last + 1);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    return box.isEmpty() ? Rect{} : box;
}

Rect unite(const Rect &a, const Rect &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Copies the area of the canvas into `shown`.
void show(const RasterCanvas &canvas, std::vector<std::uint32_t> &shown, const Rect &area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * canvas.width();
        std::copy(canvas.bits() + row + area.left, canvas.bits() + row + area.right,
                  shown.begin() + static_cast<std::ptrdiff_t>(row + area.left));
    }
}

} // namespace

// One animation format's encoder.
class FrameEncoder
{
public:
    virtual ~FrameEncoder() = default;
    // The picture as shown from startMs to endMs (the last frame: up to the end, the hold
    // included); `changed` bounds what was drawn since the previous frame.
    virtual bool addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                          std::int64_t endMs, bool last) = 0;
    virtual bool finish(std::int64_t endMs, QByteArray &bytes) = 0;
    std::string error;
};

namespace {

// The program draws in these colours only; the GIF's palette holds them all.
constexpr Color kPalette[4] = {clWhite, clBlack, clYellow, clRed};

int gifWrite(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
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
            error = GifErrorString(status);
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
        if (!ok)
            fail();
    }
    ~GifEncoder() override
    {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }

    bool addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                  std::int64_t endMs, bool last) override
    {
        if (!m_gif)
            return false;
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
            return true;
        const Rect area = changedArea(canvas, m_shown, m_carried);
        m_carried = {};
        if (area.isEmpty())
            return true;
        if (early)
            return capture(canvas, unite(m_pending->area, area), m_pending->startCs);
        if (!flush(startCs))
            return false;
        return capture(canvas, area, startCs);
    }

    bool finish(std::int64_t endMs, QByteArray &bytes) override
    {
        if (!m_gif || !m_pending)
            return false;
        const std::int64_t endCs = (endMs + 5) / 10;
        if (!flush(endCs))
            return false;
        int status = 0;
        const int result = EGifCloseFile(m_gif, &status);
        m_gif = nullptr;
        if (result != GIF_OK) {
            error = GifErrorString(status);
            return false;
        }
        bytes = std::move(m_bytes);
        return true;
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

    bool capture(const RasterCanvas &canvas, const Rect &area, std::int64_t startCs)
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
                if (index < 0) {
                    error = "obrázek má barvu, kterou GIF tohoto programu neumí";
                    return false;
                }
                m_pending->pixels.push_back(static_cast<GifPixelType>(index));
            }
        }
        show(canvas, m_shown, area);
        return true;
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

    bool fail()
    {
        error = GifErrorString(m_gif ? m_gif->Error : 0);
        return false;
    }

    QByteArray m_bytes;
    GifFileType *m_gif = nullptr;
    std::vector<std::uint32_t> m_shown;
    std::optional<Pending> m_pending;
    Rect m_carried; // drawn since the pending frame, not yet in any frame
};
// Lossless WebP frames of the changed rectangle only, each replacing its area of the picture
// (no blending, nothing disposed), assembled by libwebp's mux. A frame that changes no pixel
// lengthens the one before it.
class WebpEncoder : public FrameEncoder
{
public:
    WebpEncoder(int width, int height)
        : m_width(width), m_height(height),
          m_shown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
          m_mux(WebPMuxNew())
    {
        if (!WebPConfigInit(&m_config) || !m_mux) {
            error = "knihovna WebP nemá očekávanou verzi";
            return;
        }
        // Lossless only: every frame keeps its exact pixels.
        m_config.lossless = 1;
        m_config.quality = 0;
        m_config.method = 0;
    }
    ~WebpEncoder() override
    {
        WebPDataClear(&m_pending);
        if (m_mux)
            WebPMuxDelete(m_mux);
    }

    bool addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                  std::int64_t, bool) override
    {
        if (!m_mux)
            return false;
        Rect area =
            m_frames == 0 ? Rect{0, 0, m_width, m_height} : changedArea(canvas, m_shown, changed);
        if (area.isEmpty())
            return true;
        // A frame's offset is stored in units of two pixels.
        area.left &= ~1;
        area.top &= ~1;
        if (m_frames > 0 && !push(startMs))
            return false;
        show(canvas, m_shown, area);
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = area.right - area.left;
        picture.height = area.bottom - area.top;
        // The raster's 0xFFRRGGBB words are WebP's ARGB words; opaque, so the encoder leaves
        // them as they are.
        picture.argb = const_cast<std::uint32_t *>(canvas.bits()) +
                       static_cast<std::size_t>(area.top) * canvas.width() + area.left;
        picture.argb_stride = canvas.width();
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        if (!WebPEncode(&m_config, &picture)) {
            WebPMemoryWriterClear(&writer);
            error = "kodér WebP selhal (" + std::to_string(picture.error_code) + ")";
            return false;
        }
        m_pending.bytes = writer.mem;
        m_pending.size = writer.size;
        m_pendingArea = area;
        m_pendingStartMs = startMs;
        ++m_frames;
        return true;
    }

    bool finish(std::int64_t endMs, QByteArray &bytes) override
    {
        if (!m_mux || m_frames == 0)
            return false;
        WebPData data;
        WebPDataInit(&data);
        if (m_frames == 1) {
            // One picture is a still WebP, without a delay.
            std::swap(data, m_pending);
        } else {
            const WebPMuxAnimParams params{0xFFFFFFFFu, 0}; // white ground, loop for ever
            if (!push(endMs) || WebPMuxSetCanvasSize(m_mux, m_width, m_height) != WEBP_MUX_OK ||
                WebPMuxSetAnimationParams(m_mux, &params) != WEBP_MUX_OK ||
                WebPMuxAssemble(m_mux, &data) != WEBP_MUX_OK) {
                if (error.empty())
                    error = "snímky WebP nelze složit";
                return false;
            }
        }
        bytes = QByteArray(reinterpret_cast<const char *>(data.bytes),
                           static_cast<qsizetype>(data.size));
        WebPDataClear(&data);
        return true;
    }

private:
    // Hands the pending frame, now known to last until endMs, to the mux.
    bool push(std::int64_t endMs)
    {
        WebPMuxFrameInfo frame{};
        frame.bitstream = m_pending;
        frame.x_offset = m_pendingArea.left;
        frame.y_offset = m_pendingArea.top;
        frame.duration = static_cast<int>(endMs - m_pendingStartMs);
        frame.id = WEBP_CHUNK_ANMF;
        frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = WEBP_MUX_NO_BLEND;
        const bool ok = WebPMuxPushFrame(m_mux, &frame, 1) == WEBP_MUX_OK;
        WebPDataClear(&m_pending);
        if (!ok)
            error = "snímek WebP nelze přidat";
        return ok;
    }

    int m_width;
    int m_height;
    WebPConfig m_config;
    std::vector<std::uint32_t> m_shown;
    WebPMux *m_mux;
    WebPData m_pending{nullptr, 0}; // the encoded frame whose duration is not known yet
    Rect m_pendingArea;
    std::int64_t m_pendingStartMs = 0;
    std::int64_t m_frames = 0;
};

} // namespace

bool isAnimationFormat(const std::string &format)
{
    return format == "gif" || format == "webp";
}

std::optional<std::string> animationFormatForPath(const std::string &path)
{
    const std::string suffix = fileSuffix(path);
    if (!isAnimationFormat(suffix))
        return std::nullopt;
    return suffix;
}

std::int64_t animationFrameCount(const AnimationTiming &timing, std::int64_t totalTicks)
{
    const double seconds =
        timing.duration ? *timing.duration : static_cast<double>(totalTicks) * 0.010;
    const double frames = std::round(seconds * timing.fps);
    if (!(frames >= 1))
        return 1;
    // Far past any limit anyone sets; the caller refuses it by kMaxAnimationFrames.
    return frames > 1e15 ? std::int64_t{1'000'000'000'000'000} : static_cast<std::int64_t>(frames);
}

AnimationTiming fitAnimationTiming(const AnimationTiming &timing, std::int64_t totalTicks)
{
    if (animationFrameCount(timing, totalTicks) <= kMaxAnimationFrames)
        return timing;
    AnimationTiming fitted = timing;
    fitted.duration = static_cast<double>(kMaxAnimationFrames) / timing.fps;
    return fitted;
}

std::int64_t frameEndMilliseconds(const AnimationTiming &timing, std::int64_t index,
                                  std::int64_t frames)
{
    const std::int64_t end = static_cast<std::int64_t>(
        std::llround(1000.0 * static_cast<double>(index + 1) / timing.fps));
    return index == frames - 1 ? end + std::llround(1000.0 * timing.hold) : end;
}

AnimationEncoding::AnimationEncoding(const std::string &format, const AnimationTiming &timing,
                                     std::int64_t totalTicks, AnimationProgress progress)
    : m_timing(timing), m_progress(std::move(progress))
{
    if (!isAnimationFormat(format)) {
        m_why = texts::unknownAnimationFormat(format);
        return;
    }
    // The callers refuse or fit a longer one before they get here.
    m_frames = animationFrameCount(timing, totalTicks);
    if (m_frames > kMaxAnimationFrames) {
        m_why = texts::animationTooLong(m_frames, kMaxAnimationFrames);
        return;
    }
    if (format == "gif")
        m_encoder = std::make_unique<GifEncoder>(kPictureWidth, kPictureHeight);
    else
        m_encoder = std::make_unique<WebpEncoder>(kPictureWidth, kPictureHeight);
    if (!m_encoder->error.empty())
        m_why = m_encoder->error;
}

AnimationEncoding::~AnimationEncoding() = default;

bool AnimationEncoding::addFrame(const RasterCanvas &canvas, const Rect &changed,
                                 std::int64_t index)
{
    if (!m_why.empty())
        return false;
    const std::int64_t end = frameEndMilliseconds(m_timing, index, m_frames);
    if (!m_encoder->addFrame(canvas, changed, m_start, end, index == m_frames - 1)) {
        m_why = texts::cannotEncodeAnimation(m_encoder->error);
        return false;
    }
    m_start = end;
    if (m_progress && !m_progress(index + 1, m_frames)) {
        m_cancelled = true;
        m_why = "zrušeno";
        return false;
    }
    return true;
}

FrameSink AnimationEncoding::sink()
{
    return [this](const RasterCanvas &canvas, const Rect &changed, std::int64_t index) {
        return addFrame(canvas, changed, index);
    };
}

bool AnimationEncoding::finish(QByteArray &bytes)
{
    if (!m_why.empty())
        return false;
    if (!m_encoder->finish(m_start, bytes)) {
        m_why = texts::cannotEncodeAnimation(m_encoder->error);
        return false;
    }
    return true;
}

bool encodeAnimation(const SessionScript &script, const AnimationTiming &timing,
                     const std::string &format, QByteArray &bytes, std::string *why,
                     const AnimationProgress &progress, ReplayError *stopAtError)
{
    AnimationEncoding encoding(format, timing, script.totalTicks(), progress);
    const auto fail = [why](const std::string &text) {
        if (why)
            *why = text;
        return false;
    };
    if (!encoding.why().empty())
        return fail(encoding.why());
    replaySession(script, encoding.frames(), encoding.sink(), nullptr, stopAtError);
    if (stopAtError && !stopAtError->text.empty())
        return fail(stopAtError->text);
    if (!encoding.finish(bytes))
        return fail(encoding.why());
    return true;
}

} // namespace konchoida
