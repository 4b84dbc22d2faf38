// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationfile.h"

#include "imagefile.h"
#include "tooltexts.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace konchoida {

namespace {

// Turns a replayed drawing session into an animated GIF or lossless WebP held in memory.
// encodeAnimation works out the frame count, builds the encoder for the format and lets
// replaySession push each picture through addFrame; finish then closes the stream and hands over
// the bytes. Times are milliseconds from the start of the animation, and each frame starts where
// the one before it ended. An encoder reports failure by returning false with its text in error,
// which a constructor sets too. After finish, an encoder takes no more frames.
class FrameEncoder
{
public:
    virtual ~FrameEncoder() = default;
    virtual bool addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                          std::int64_t endMs) = 0;
    virtual bool finish(std::int64_t endMs, QByteArray &bytes) = 0;
    std::string error;
};

// The program draws in these colours only; the GIF's palette holds them all.
constexpr Color kPalette[4] = {clWhite, clBlack, clYellow, clRed};

// giflib's output callback: UserData is the array whose address went to EGifOpen. Returning the
// full length tells giflib that everything was written; a smaller number would count as a write
// error.
int gifWrite(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

class GifEncoder : public FrameEncoder
{
public:
    GifEncoder(int width, int height)
    {
        int status = 0;
        m_gif = EGifOpen(&m_bytes, gifWrite, &status);
        if (!m_gif) {
            error = GifErrorString(status);
            return;
        }
        // Selects GIF89, which the loop and delay extensions need. It has to precede the screen
        // descriptor, because the version goes out with the header.
        EGifSetGifVersion(m_gif, true);
        GifColorType colours[4];
        for (int i = 0; i < 4; ++i)
            colours[i] = {static_cast<GifByteType>(kPalette[i] >> 16),
                          static_cast<GifByteType>(kPalette[i] >> 8),
                          static_cast<GifByteType>(kPalette[i])};
        ColorMapObject *map = GifMakeMapObject(4, colours);
        // The descriptor keeps its own copy of the colour map, so ours is freed right after,
        // whether or not this succeeded.
        const bool ok =
            map && EGifPutScreenDesc(m_gif, width, height, 2, 0, map) == GIF_OK && putLoopForever();
        GifFreeMapObject(map);
        if (!ok)
            fail();
    }
    // Closes the stream only when finish did not, as after a failed or cancelled run. The closing
    // bytes still go to m_bytes, which outlives this body.
    ~GifEncoder() override
    {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }

    bool addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                  std::int64_t endMs) override
    {
        if (!m_gif)
            return false;
        // Delays are whole hundredths; rounding the ends keeps the total exact.
        const std::int64_t startCs = (startMs + 5) / 10;
        // At 30 frames a second the ends 33, 67 and 100 ms become 3, 7 and 10, so the delays are
        // 3, 4 and 3 hundredths and add up to exactly 10.
        const std::int64_t endCs = (endMs + 5) / 10;
        // An unchanged frame still keeps its time, as one unchanged pixel.
        const Rect area = changed.isEmpty() ? Rect{0, 0, 1, 1} : changed;
        GraphicsControlBlock control{};
        // Leaving the earlier picture in place is what lets a frame carry only its changed
        // rectangle.
        control.DisposalMode = DISPOSE_DO_NOT;
        // The delay field has 16 bits, so a longer delay is cut to 65535 hundredths.
        control.DelayTime = static_cast<int>(std::min<std::int64_t>(endCs - startCs, 65535));
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The control block applies to the image that follows it, hence this order. The null
        // colour map makes the image use the global palette.
        if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(m_gif, area.left, area.top, area.right - area.left,
                             area.bottom - area.top, false, nullptr) != GIF_OK)
            return fail();
        std::vector<GifPixelType> line(static_cast<std::size_t>(area.right - area.left));
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const int index = paletteIndex(canvas.pixel(x, y));
                // A colour outside the palette ends the encoding rather than being replaced by a
                // near one.
                if (index < 0) {
                    error = "obrázek má barvu, kterou GIF tohoto programu neumí";
                    return false;
                }
                line[static_cast<std::size_t>(x - area.left)] = static_cast<GifPixelType>(index);
            }
            if (EGifPutLine(m_gif, line.data(), static_cast<int>(line.size())) != GIF_OK)
                return fail();
        }
        return true;
    }

    // The end time is not needed, since every frame already carries its own delay.
    bool finish(std::int64_t, QByteArray &bytes) override
    {
        if (!m_gif)
            return false;
        int status = 0;
        const int result = EGifCloseFile(m_gif, &status);
        // The close has released the handle even if it failed. Clearing the pointer first keeps
        // the destructor from closing it again, and is why the error comes from status.
        m_gif = nullptr;
        if (result != GIF_OK) {
            error = GifErrorString(status);
            return false;
        }
        bytes = std::move(m_bytes);
        return true;
    }

private:
    static int paletteIndex(Color colour)
    {
        for (int i = 0; i < 4; ++i)
            if (kPalette[i] == colour)
                return i;
        return -1;
    }

    // The Netscape extension that browsers read as "repeat for ever".
    bool putLoopForever()
    {
        static const GifByteType name[] = "NETSCAPE2.0";
        static const GifByteType loop[3] = {1, 0, 0};
        // The length 11 leaves out the string's terminating zero. The parts must go out in this
        // order, and the first failure skips the rest.
        return EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(m_gif, 11, name) == GIF_OK &&
               EGifPutExtensionBlock(m_gif, 3, loop) == GIF_OK &&
               EGifPutExtensionTrailer(m_gif) == GIF_OK;
    }

    // Returns false so that a caller can fail and return in one statement.
    bool fail()
    {
        error = GifErrorString(m_gif ? m_gif->Error : 0);
        return false;
    }

    QByteArray m_bytes;
    GifFileType *m_gif = nullptr;
};

class WebpEncoder : public FrameEncoder
{
public:
    WebpEncoder(int width, int height) : m_width(width), m_height(height)
    {
        WebPAnimEncoderOptions options;
        // Both calls fail when the library's interface version differs from that of the headers.
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&m_config)) {
            error = "knihovna WebP nemá očekávanou verzi";
            return;
        }
        options.anim_params.loop_count = 0;
        // Lossless only: every frame keeps its exact pixels.
        options.allow_mixed = 0;
        m_config.lossless = 1;
        // In lossless mode quality and method trade encoding time against size and leave the
        // pixels alone; zero for both is the fastest choice.
        m_config.quality = 0;
        m_config.method = 0;
        m_encoder = WebPAnimEncoderNew(width, height, &options);
        if (!m_encoder)
            error = "kodér WebP nelze vytvořit";
    }
    ~WebpEncoder() override
    {
        if (m_encoder)
            WebPAnimEncoderDelete(m_encoder);
    }

    bool addFrame(const RasterCanvas &canvas, const Rect &, std::int64_t startMs,
                  std::int64_t) override
    {
        if (!m_encoder)
            return false;
        // The encoder itself stores each frame as the rectangle that differs from the last.
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = m_width;
        picture.height = m_height;
        // The raster's 0xFFRRGGBB words are WebP's ARGB words; the encoder copies them.
        picture.argb = const_cast<std::uint32_t *>(canvas.bits());
        // The stride counts pixels, not bytes. The picture only borrows the raster's memory, so
        // nothing is freed after the add.
        picture.argb_stride = canvas.width();
        // Only the start is passed: a frame lasts until the timestamp of the next add, or of the
        // closing one in finish.
        const bool ok =
            WebPAnimEncoderAdd(m_encoder, &picture, static_cast<int>(startMs), &m_config) != 0;
        if (!ok)
            error = WebPAnimEncoderGetError(m_encoder);
        return ok;
    }

    bool finish(std::int64_t endMs, QByteArray &bytes) override
    {
        if (!m_encoder)
            return false;
        WebPData data;
        WebPDataInit(&data);
        // The null frame marks where the last frame ends, and must come before assembling.
        if (!WebPAnimEncoderAdd(m_encoder, nullptr, static_cast<int>(endMs), nullptr) ||
            !WebPAnimEncoderAssemble(m_encoder, &data)) {
            error = WebPAnimEncoderGetError(m_encoder);
            return false;
        }
        // Copies the data, as the library's own buffer is released next.
        bytes = QByteArray(reinterpret_cast<const char *>(data.bytes),
                           static_cast<qsizetype>(data.size));
        WebPDataClear(&data);
        return true;
    }

private:
    int m_width;
    int m_height;
    WebPConfig m_config;
    WebPAnimEncoder *m_encoder = nullptr;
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
    // Without a set duration, a tick counts as 10 ms: 300 ticks last 3 s, which at 25 frames a
    // second gives 75 frames.
    const double seconds =
        timing.duration ? *timing.duration : static_cast<double>(totalTicks) * 0.010;
    const double frames = std::round(seconds * timing.fps);
    // Written as a negation so that NaN also yields one frame.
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
    // Keeps the rate and shortens the duration so that the count comes out at the limit. The
    // replay spreads all ticks over the frames there are, so the whole drawing still appears, only
    // faster.
    fitted.duration = static_cast<double>(kMaxAnimationFrames) / timing.fps;
    return fitted;
}

std::int64_t frameEndMilliseconds(const AnimationTiming &timing, std::int64_t index,
                                  std::int64_t frames)
{
    // Computed from the index instead of by adding rounded lengths, so rounding errors do not pile
    // up.
    const std::int64_t end = static_cast<std::int64_t>(
        std::llround(1000.0 * static_cast<double>(index + 1) / timing.fps));
    // Only the last frame gets the hold: at 30 frames a second, three frames with a hold of 2 s
    // end at 33, 67 and 2100 ms.
    return index == frames - 1 ? end + std::llround(1000.0 * timing.hold) : end;
}

// The output array is assigned only on success; on failure the reason goes to why, which may be
// null.
bool encodeAnimation(const SessionScript &script, const AnimationTiming &timing,
                     const std::string &format, QByteArray &bytes, std::string *why,
                     const AnimationProgress &progress)
{
    const auto fail = [why](const std::string &text) {
        if (why)
            *why = text;
        return false;
    };
    if (!isAnimationFormat(format))
        return fail(texts::unknownAnimationFormat(format));
    // The callers refuse or fit a longer one before they get here.
    const std::int64_t frames = animationFrameCount(timing, script.totalTicks());
    if (frames > kMaxAnimationFrames)
        return fail(texts::animationTooLong(frames, kMaxAnimationFrames));

    std::unique_ptr<FrameEncoder> encoder;
    if (format == "gif")
        encoder = std::make_unique<GifEncoder>(kPictureWidth, kPictureHeight);
    else
        encoder = std::make_unique<WebpEncoder>(kPictureWidth, kPictureHeight);
    if (!encoder->error.empty())
        return fail(encoder->error);

    // The replay returns false both for a cancel and for an encoder error; this flag tells them
    // apart.
    bool cancelled = false;
    // Holds the end of the last frame added, so after the replay it is the total length that
    // finish needs.
    std::int64_t start = 0;
    // No error target is passed, so an arithmetic error in a tick does not end the replay; only
    // the sink can.
    const bool replayed = replaySession(
        script, frames, [&](const RasterCanvas &canvas, const Rect &changed, std::int64_t index) {
            const std::int64_t end = frameEndMilliseconds(timing, index, frames);
            if (!encoder->addFrame(canvas, changed, start, end))
                return false;
            start = end;
            // Asked after the frame is stored, so the count reported includes it.
            if (progress && !progress(index + 1, frames)) {
                cancelled = true;
                return false;
            }
            return true;
        });
    if (cancelled)
        return fail("zrušeno");
    if (!replayed)
        return fail(texts::cannotEncodeAnimation(encoder->error));
    if (!encoder->finish(start, bytes))
        return fail(texts::cannotEncodeAnimation(encoder->error));
    return true;
}

} // namespace konchoida
