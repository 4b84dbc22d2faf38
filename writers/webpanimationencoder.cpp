// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "webpanimationencoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <vector>

namespace konchoida {

namespace {

// Lossless WebP frames of the changed rectangle only, each replacing its area of the picture
// (no blending, nothing disposed), assembled by libwebp's mux. Several decoders stretch a frame
// under 20 ms to a tenth of a second, so the frames are paced to 20 ms at least; even one frame
// stays an animation, so that it keeps its time.
class WebpEncoder : public PacedFrameEncoder
{
public:
    WebpEncoder(int width, int height)
        : PacedFrameEncoder(width, height, 1, kMinDurationMs), m_width(width), m_height(height),
          m_mux(WebPMuxNew())
    {
        if (!WebPConfigInit(&m_config) || !m_mux) {
            if (m_mux)
                WebPMuxDelete(m_mux);
            m_mux = nullptr;
            cannotStart(WriteResult::encoding(EncodingProblem::LibraryVersion));
            return;
        }
        // Lossless only: every frame keeps its exact pixels.
        m_config.lossless = 1;
        m_config.quality = 0;
        m_config.method = 0;
    }
    ~WebpEncoder() override
    {
        if (m_mux)
            WebPMuxDelete(m_mux);
    }

private:
    static constexpr std::int64_t kMinDurationMs = 20;

    WriteResult take(const RasterCanvas &canvas, const Rect &area, bool merge) override
    {
        m_area = merge ? unite(m_area, area) : area;
        // A frame's offset is stored in units of two pixels.
        m_area.left &= ~1;
        m_area.top &= ~1;
        // The pixels as they are now: the pending frame's area changes no more until it is put.
        const int width = m_area.right - m_area.left;
        m_pixels.resize(static_cast<std::size_t>(width) *
                        static_cast<std::size_t>(m_area.bottom - m_area.top));
        for (int y = m_area.top; y < m_area.bottom; ++y) {
            const std::uint32_t *row =
                canvas.bits() + static_cast<std::size_t>(y) * canvas.width() + m_area.left;
            std::copy_n(row, width,
                        m_pixels.begin() + static_cast<std::ptrdiff_t>(y - m_area.top) * width);
        }
        return {};
    }

    WriteResult put(std::int64_t durationMs) override
    {
        ++m_framesPut;
        return pushFrame(m_area, m_pixels.data(), durationMs);
    }

    // Encodes the pixels of `area`, row after row, into a frame of the animation.
    WriteResult pushFrame(const Rect &area, const std::uint32_t *pixels, std::int64_t durationMs)
    {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = area.right - area.left;
        picture.height = area.bottom - area.top;
        // The raster's 0xFFRRGGBB words are WebP's ARGB words; opaque, so the encoder leaves
        // them as they are.
        picture.argb = const_cast<std::uint32_t *>(pixels);
        picture.argb_stride = picture.width;
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        if (!WebPEncode(&m_config, &picture)) {
            WebPMemoryWriterClear(&writer);
            return WriteResult::encoding(EncodingProblem::Library, "WebP", picture.error_code);
        }
        WebPMuxFrameInfo frame{};
        frame.bitstream = {writer.mem, writer.size};
        frame.x_offset = area.left;
        frame.y_offset = area.top;
        frame.duration = static_cast<int>(durationMs);
        frame.id = WEBP_CHUNK_ANMF;
        frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = WEBP_MUX_NO_BLEND;
        const bool ok = WebPMuxPushFrame(m_mux, &frame, 1) == WEBP_MUX_OK;
        WebPMemoryWriterClear(&writer);
        if (!ok)
            return WriteResult::encoding(EncodingProblem::Library, "WebPMuxPushFrame");
        return {};
    }

    // libwebp's mux writes one frame that fills the picture as a still WebP, which has no
    // time: such a frame gives its last 20 ms to a second one, of one unchanged pixel.
    WriteResult keepOneFrameAnimated()
    {
        WebPMuxFrameInfo frame{};
        if (WebPMuxGetFrame(m_mux, 1, &frame) != WEBP_MUX_OK)
            return WriteResult::encoding(EncodingProblem::Library, "WebPMuxGetFrame");
        frame.duration = std::max(frame.duration - static_cast<int>(kMinDurationMs),
                                  static_cast<int>(kMinDurationMs));
        const bool ok = WebPMuxDeleteFrame(m_mux, 1) == WEBP_MUX_OK &&
                        WebPMuxPushFrame(m_mux, &frame, 1) == WEBP_MUX_OK;
        WebPDataClear(&frame.bitstream);
        if (!ok)
            return WriteResult::encoding(EncodingProblem::Library, "WebPMuxPushFrame");
        return pushFrame({0, 0, 1, 1}, shown().data(), kMinDurationMs);
    }

    WriteResult close(Bytes &bytes) override
    {
        WebPData data;
        WebPDataInit(&data);
        const WebPMuxAnimParams params{0xFFFFFFFFu, 0}; // white ground, loop for ever
        if (m_framesPut == 1) {
            if (WriteResult kept = keepOneFrameAnimated(); !kept.ok())
                return kept;
        }
        if (WebPMuxSetCanvasSize(m_mux, m_width, m_height) != WEBP_MUX_OK ||
            WebPMuxSetAnimationParams(m_mux, &params) != WEBP_MUX_OK ||
            WebPMuxAssemble(m_mux, &data) != WEBP_MUX_OK)
            return WriteResult::encoding(EncodingProblem::Library, "WebPMuxAssemble");
        bytes.assign(data.bytes, data.bytes + data.size);
        WebPDataClear(&data);
        return {};
    }

    int m_width;
    int m_height;
    WebPConfig m_config;
    WebPMux *m_mux;
    // The frame whose duration is not known yet: its area and its pixels.
    Rect m_area;
    std::vector<std::uint32_t> m_pixels;
    std::int64_t m_framesPut = 0;
};

} // namespace

std::unique_ptr<FrameEncoder> newWebpAnimationEncoder(int width, int height)
{
    return std::make_unique<WebpEncoder>(width, height);
}

} // namespace konchoida
