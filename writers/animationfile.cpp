// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationfile.h"

#include "formats.h"
#include "writertexts.h"

#include <cmath>
#include <memory>

namespace konchoida {

bool isAnimationFormat(const std::string &format)
{
    return findFormat(format, FormatKind::Animation) != nullptr;
}

std::optional<std::string> animationFormatForPath(const std::string &path)
{
    if (!formatForPath(path, FormatKind::Animation))
        return std::nullopt;
    return fileSuffix(path);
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

bool encodeAnimation(const SessionScript &script, const AnimationTiming &timing,
                     const std::string &format, QByteArray &bytes, std::string *why,
                     const AnimationProgress &progress, ReplayError *stopAtError)
{
    const auto fail = [why](const std::string &text) {
        if (why)
            *why = text;
        return false;
    };
    const FileFormat *type = findFormat(format, FormatKind::Animation);
    if (!type)
        return fail(texts::unknownAnimationFormat(format));
    // The callers refuse or fit a longer one before they get here.
    const std::int64_t frames = animationFrameCount(timing, script.totalTicks());
    if (frames > kMaxAnimationFrames)
        return fail(texts::animationTooLong(frames, kMaxAnimationFrames));

    const std::unique_ptr<FrameEncoder> encoder =
        type->writer.animation(kPictureWidth, kPictureHeight);
    if (!encoder->error.empty())
        return fail(encoder->error);

    bool cancelled = false;
    std::int64_t start = 0;
    const bool replayed = replaySession(
        script, frames,
        [&](const RasterCanvas &canvas, const Rect &changed, std::int64_t index) {
            const std::int64_t end = frameEndMilliseconds(timing, index, frames);
            if (!encoder->addFrame(canvas, changed, start, end, index == frames - 1))
                return false;
            start = end;
            if (progress && !progress(index + 1, frames)) {
                cancelled = true;
                return false;
            }
            return true;
        },
        nullptr, stopAtError);
    if (stopAtError && !stopAtError->text.empty())
        return fail(stopAtError->text);
    if (cancelled)
        return fail(texts::cancelled());
    if (!replayed)
        return fail(texts::cannotEncodeAnimation(encoder->error));
    if (!encoder->finish(start, bytes))
        return fail(texts::cannotEncodeAnimation(encoder->error));
    return true;
}

} // namespace konchoida
