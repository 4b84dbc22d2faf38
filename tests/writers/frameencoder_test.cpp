// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The animation encoders fed frames by hand and read back by decoders of their own (Qt's GIF
// reader, libwebp's animation decoder): every picture shown is a picture the raster held, and
// the frames keep their times.
#include "gifencoder.h"
#include "webpanimationencoder.h"
#include "webpframes.h"
#include "writertexts.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace konchoida {
namespace {

constexpr int kWidth = 41;
constexpr int kHeight = 23;

// One frame: what is drawn on the raster before it, and when it starts.
struct Step
{
    std::vector<std::pair<Rect, Color>> fills;
    std::int64_t startMs;
};

struct Shown
{
    std::vector<QImage> frames;
    std::vector<int> delaysMs;
    bool endKnown = false; // the encoder is told the end before the last frame
};

QImage snapshot(const RasterCanvas &canvas)
{
    return QImage(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(), canvas.height(),
                  canvas.width() * 4, QImage::Format_RGB32)
        .copy();
}

Shown decodeGif(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    Shown shown;
    for (QImage frame; reader.read(&frame);) {
        shown.frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        shown.delaysMs.push_back(reader.nextImageDelay());
    }
    return shown;
}

Shown decodeWebp(const QByteArray &bytes)
{
    const WebpFrames decoded = decodeWebpFrames(bytes);
    Shown shown{decoded.frames, {}};
    for (std::size_t i = 0; i < decoded.endsMs.size(); ++i)
        shown.delaysMs.push_back(decoded.endsMs[i] - (i ? decoded.endsMs[i - 1] : 0));
    return shown;
}

struct EncoderCase
{
    const char *name;
    std::vector<Step> steps;
    std::int64_t endMs;
    // The raster pictures the file shows, by their steps, each with its time.
    std::vector<int> shownSteps;
    std::vector<int> delaysMs;
    bool endKnown = false; // the encoder is told the end before the last frame
};

// Each case's frames are encoded as GIF and as WebP and decoded again.
TEST(FrameEncoders, ShowTheRasterPicturesAtTheirTimes)
{
    const Rect all{0, 0, kWidth, kHeight};
    const std::vector<Step> tenMsApart = {{{}, 0},
                                          {{{{1, 1, 3, 3}, clBlack}}, 10},
                                          {{{{30, 1, 32, 3}, clBlack}}, 20},
                                          {{{{1, 10, 3, 12}, clYellow}}, 30},
                                          {{{{2, 2, 31, 11}, clWhite}}, 40},
                                          {{{{5, 5, 6, 6}, clRed}}, 45}};
    const std::vector<EncoderCase> cases = {
        {"aPixelTurnsBackToItsOldColour",
         {{{}, 0},
          {{{{3, 3, 9, 9}, clBlack}}, 100},
          {{{{5, 5, 7, 7}, clWhite}, {{20, 2, 21, 3}, clYellow}}, 200}},
         300,
         {0, 1, 2},
         {100, 100, 100}},
        // A frame that draws in all four colours has no index left for the pixels it keeps.
        {"allFourColoursKeepNothingTransparent",
         {{{{{0, 0, 40, 1}, clYellow}}, 0},
          {{{{0, 5, 2, 6}, clBlack}, {{10, 5, 12, 6}, clRed}, {{39, 20, 40, 22}, clWhite}}, 100},
          {{{{1, 1, 30, 20}, clRed}}, 200}},
         400,
         {0, 1, 2},
         {100, 100, 200}},
        // Frames 10 ms apart: each waits until 20 ms after the one before it shows, with all
        // that was drawn meanwhile, and the last one that would be too short joins the one
        // before it.
        {"shortFramesAreCarried", tenMsApart, 70, {0, 2, 5}, {20, 20, 30}},
        // Told the end ahead, the encoders start no frame too close to it: the last one
        // still lasts 20 ms and the whole no longer than asked.
        {"noFrameStartsTooCloseToAKnownEnd", tenMsApart, 50, {0, 5}, {20, 30}, true},
        {"aFrameOfNoChangeLengthensTheOneBefore",
         {{{}, 0}, {{{{4, 4, 8, 8}, clBlack}}, 100}, {{{{4, 4, 8, 8}, clBlack}}, 200}},
         300,
         {0, 1},
         {100, 200}},
    };
    for (const EncoderCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *format : {"gif", "webp"}) {
            SCOPED_TRACE(format);
            auto encoder = std::string(format) == "gif" ? newGifEncoder(kWidth, kHeight)
                                                        : newWebpAnimationEncoder(kWidth, kHeight);
            if (c.endKnown)
                encoder->knownEndMs = c.endMs;
            RasterCanvas canvas(kWidth, kHeight);
            std::vector<QImage> pictures;
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                Rect changed;
                for (const auto &[rect, colour] : c.steps[i].fills) {
                    canvas.setBrushColor(colour);
                    canvas.fillRect(rect);
                    changed = unite(changed, rect);
                }
                pictures.push_back(snapshot(canvas));
                const bool last = i + 1 == c.steps.size();
                const std::int64_t end = last ? c.endMs : c.steps[i + 1].startMs;
                const WriteResult added = encoder->addFrame(canvas, i == 0 ? all : changed,
                                                            c.steps[i].startMs, end, last);
                ASSERT_TRUE(added.ok()) << texts::writeFailureReason(added);
            }
            Bytes encoded;
            const WriteResult finished = encoder->finish(c.endMs, encoded);
            ASSERT_TRUE(finished.ok()) << texts::writeFailureReason(finished);
            const QByteArray bytes(reinterpret_cast<const char *>(encoded.data()),
                                   static_cast<qsizetype>(encoded.size()));
            const Shown shown = std::string(format) == "gif" ? decodeGif(bytes) : decodeWebp(bytes);
            ASSERT_EQ(shown.frames.size(), c.shownSteps.size());
            for (std::size_t k = 0; k < c.shownSteps.size(); ++k)
                EXPECT_TRUE(shown.frames[k] == pictures[std::size_t(c.shownSteps[k])])
                    << "frame " << k;
            EXPECT_EQ(shown.delaysMs, c.delaysMs);
        }
    }
}

} // namespace
} // namespace konchoida
