// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "webpanimationencoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <string>
#include <utility>
#include <vector>

namespace konchoida {

namespace {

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
            if (m_mux)
                WebPMuxDelete(m_mux);
            m_mux = nullptr;
            m_failure = WriteResult::encoding(EncodingProblem::LibraryVersion);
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

    WriteResult addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t startMs,
                         std::int64_t, bool) override
    {
        if (!m_mux)
            return m_failure;
        Rect area =
            m_frames == 0 ? Rect{0, 0, m_width, m_height} : changedArea(canvas, m_shown, changed);
        if (area.isEmpty())
            return {};
        // A frame's offset is stored in units of two pixels.
        area.left &= ~1;
        area.top &= ~1;
        if (m_frames > 0 && !push(startMs))
            return m_failure;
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
            return WriteResult::encoding(EncodingProblem::Library, "WebP", picture.error_code);
        }
        m_pending.bytes = writer.mem;
        m_pending.size = writer.size;
        m_pendingArea = area;
        m_pendingStartMs = startMs;
        ++m_frames;
        return {};
    }

    WriteResult finish(std::int64_t endMs, Bytes &bytes) override
    {
        if (!m_mux || m_frames == 0)
            return m_failure;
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
                if (m_failure.problem() == EncodingProblem::EmptyOutput)
                    m_failure = WriteResult::encoding(EncodingProblem::Library, "WebPMuxAssemble");
                return m_failure;
            }
        }
        bytes.assign(data.bytes, data.bytes + data.size);
        WebPDataClear(&data);
        return {};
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
            m_failure = WriteResult::encoding(EncodingProblem::Library, "WebPMuxPushFrame");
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
    // What an encoder that cannot go on answers: no frame yet, or the library's failure.
    WriteResult m_failure = WriteResult::encoding(EncodingProblem::EmptyOutput);
};

} // namespace

std::unique_ptr<FrameEncoder> newWebpAnimationEncoder(int width, int height)
{
    return std::make_unique<WebpEncoder>(width, height);
}

} // namespace konchoida
