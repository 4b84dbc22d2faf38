// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

#include <webp/demux.h>

#include <cstdint>
#include <vector>

// The pictures of a WebP animation as libwebp's own decoder composes them, each with the time
// it ends, in milliseconds from the start; the program needs no Qt plug-in for WebP, so neither
// do its tests. Empty when the bytes are no WebP.
struct WebpFrames
{
    std::vector<QImage> frames;
    std::vector<int> endsMs;
};

inline WebpFrames decodeWebpFrames(const QByteArray &bytes)
{
    const WebPData data{reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA; // bytes as Qt's RGBA8888 has them on any processor
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    WebpFrames decoded;
    if (!decoder)
        return decoded;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    const int width = static_cast<int>(info.canvas_width);
    const int height = static_cast<int>(info.canvas_height);
    std::uint8_t *pixels = nullptr;
    int endMs = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder) &&
           WebPAnimDecoderGetNext(decoder, &pixels, &endMs)) {
        decoded.frames.push_back(QImage(pixels, width, height, width * 4, QImage::Format_RGBA8888)
                                     .convertToFormat(QImage::Format_RGB32));
        decoded.endsMs.push_back(endMs);
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}
