// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Compares two animated WebP files as a viewer shows them: the sequence of distinct composed
// pictures and the time each stops showing. Exit 0 when they are the same; used by
// measure_encoding.sh to check that a faster encoder shows the same animation.
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Shown
{
    int endMs = 0;
    std::vector<std::uint8_t> pixels;
};

bool load(const char *path, std::vector<Shown> &shown)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return false;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    const std::size_t size = std::size_t{info.canvas_width} * info.canvas_height * 4;
    std::uint8_t *pixels = nullptr;
    int timestamp = 0;
    int previousEnd = 0;
    while (WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
        // A frame that repeats the picture before only makes that picture show longer.
        if (!shown.empty() && std::equal(pixels, pixels + size, shown.back().pixels.begin())) {
            shown.back().endMs = timestamp;
        } else {
            shown.push_back({timestamp, std::vector<std::uint8_t>(pixels, pixels + size)});
        }
        previousEnd = timestamp;
    }
    WebPAnimDecoderDelete(decoder);
    return previousEnd > 0 || !shown.empty();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: webp_frames A.webp B.webp\n");
        return 2;
    }
    std::vector<Shown> a, b;
    if (!load(argv[1], a) || !load(argv[2], b)) {
        std::fprintf(stderr, "webp_frames: cannot decode\n");
        return 2;
    }
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
        same = a[i].endMs == b[i].endMs && a[i].pixels == b[i].pixels;
    std::printf("%zu and %zu distinct pictures: %s\n", a.size(), b.size(),
                same ? "the same, at the same times" : "DIFFERENT");
    return same ? 0 : 1;
}
