// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationfile.h"

#include "construction.h"
#include "plotter.h"

#include <cmath>
#include <memory>
#include <utility>

namespace konchoida {

// Turns a command script, or the log of what it drew, into an encoded animation. The timing
// functions convert ticks into seconds, a frame count and frame end times. AnimationEncoding uses
// these to give the format's encoder contiguous frames as a replay delivers them. The first
// failure or cancellation stays in its result: later frames are refused and finish() returns that
// reason. Callers check result() after construction, feed the frames in order from index 0, then
// call finish().
double growthSeconds(const AnimationTiming &timing, std::int64_t totalTicks)
{
    return timing.duration ? *timing.duration
                           : static_cast<double>(totalTicks) * kTickMilliseconds / 1000.0;
}

std::int64_t animationFrameCount(const AnimationTiming &timing, std::int64_t totalTicks)
{
    const double frames = std::round(growthSeconds(timing, totalTicks) * timing.fps);
    // Written as a negation so that a NaN also lands here. A script of 0 ticks without a duration
    // gives 0 frames and still gets its one picture.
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
    // animationFrameCount() multiplies this by fps again and rounds, which gives the limit back:
    // at 25 fps, 360000 / 25 = 14400 s, and 14400 * 25 = 360000 frames.
    fitted.duration = static_cast<double>(kMaxAnimationFrames) / timing.fps;
    return fitted;
}

std::int64_t growthMilliseconds(const AnimationTiming &timing, std::int64_t totalTicks)
{
    return timing.duration ? std::llround(1000.0 * *timing.duration) : totalTicks * kTickMilliseconds;
}

// With a duration of 1.1 s at 3 fps and a hold of 2 s, 3.3 rounds to 3 frames, ending at 333, 667
// and 1100 + 2000 = 3100 ms.
std::int64_t frameEndMilliseconds(const AnimationTiming &timing, std::int64_t totalTicks,
                                  std::int64_t index, std::int64_t frames)
{
    // The frame count is the growth's frames rounded, so the last frame takes what is left of
    // the growth, shorter or longer than the others, and the animation lasts the growth.
    if (index == frames - 1)
        return growthMilliseconds(timing, totalTicks) + std::llround(1000.0 * timing.hold);
    // Each end is computed from the animation's start, not added to the previous end, so rounding
    // errors do not pile up: at 30 fps the ends are 33, 67 and 100 ms.
    return static_cast<std::int64_t>(
        std::llround(1000.0 * static_cast<double>(index + 1) / timing.fps));
}

AnimationEncoding::AnimationEncoding(AnimationEncoder encoder, const AnimationTiming &timing,
                                     std::int64_t totalTicks, AnimationProgress progress,
                                     int width, int height, bool constructionColours)
    : m_timing(timing), m_totalTicks(totalTicks), m_progress(std::move(progress))
{
    // The callers refuse or fit a longer one before they get here.
    m_frames = animationFrameCount(timing, totalTicks);
    if (m_frames > kMaxAnimationFrames) {
        m_result = WriteResult::tooManyFrames(m_frames, kMaxAnimationFrames);
        // No encoder exists after this return, so addFrame() and finish() must test m_result
        // before they use m_encoder.
        return;
    }
    m_encoder = encoder(width, height);
    // The total length, hold included, follows from the timing alone, so the encoder has it before
    // the first frame.
    m_encoder->knownEndMs = frameEndMilliseconds(timing, totalTicks, m_frames - 1, m_frames);
    m_encoder->constructionColours = constructionColours;
}

AnimationEncoding::~AnimationEncoding() = default;

bool AnimationEncoding::addFrame(const RasterCanvas &canvas, const Rect &changed,
                                 std::int64_t index)
{
    if (!m_result.ok())
        return false;
    const std::int64_t end = frameEndMilliseconds(m_timing, m_totalTicks, index, m_frames);
    m_result = m_encoder->addFrame(canvas, changed, m_start, end, index == m_frames - 1);
    if (!m_result.ok())
        return false;
    m_start = end;
    // Asked after the last frame too, so a false there still cancels an animation whose frames are
    // all encoded.
    if (m_progress && !m_progress(index + 1, m_frames)) {
        m_result = WriteResult::cancelled();
        return false;
    }
    return true;
}

FrameSink AnimationEncoding::sink()
{
    // The sink holds a bare pointer to this object and must not be called after the object is
    // gone.
    return [this](const RasterCanvas &canvas, const Rect &changed, std::int64_t index) {
        return addFrame(canvas, changed, index);
    };
}

WriteResult AnimationEncoding::finish(Bytes &bytes)
{
    // m_start is by now the end of the last frame taken. After a failure or cancellation the
    // encoder is not asked to finish.
    if (m_result.ok())
        m_result = m_encoder->finish(m_start, bytes);
    return m_result;
}

WriteResult encodeAnimation(const CommandScript &script, const AnimationTiming &timing,
                            AnimationEncoder encoder, Bytes &bytes,
                            const AnimationProgress &progress, bool construction,
                            const PictureSize &size)
{
    AnimationEncoding encoding(encoder, timing, script.totalTicks(), progress, size.width,
                               size.height, construction);
    if (!encoding.result().ok())
        return encoding.result();
    if (!construction) {
        // The replay's own return value can be ignored: a frame that was refused has left its
        // reason in the encoding, and finish() returns it.
        replayScript(script, encoding.frames(), encoding.sink(), nullptr, nullptr, nullptr, size);
        return encoding.finish(bytes);
    }
    // A script starts on a white picture, where no construction stands yet.
    ConstructionTracker tracker;
    ConstructionFrames frames(tracker, encoding.sink());
    replayScript(script, encoding.frames(), frames.sink(), nullptr, nullptr, &tracker, size);
    return encoding.finish(bytes);
}

WriteResult encodeAnimationFromLog(const CommandScript &script, DrawLogBytes log,
                                   const AnimationTiming &timing, AnimationEncoder encoder,
                                   Bytes &bytes, const AnimationProgress &progress,
                                   const PictureSize &size)
{
    // Checked before an encoding is made, so the fallback starts afresh with no frame encoded and
    // no progress told. It passes no construction, as the log's own path does.
    if (!drawLogFits(log, script, size))
        return encodeAnimation(script, timing, encoder, bytes, progress, false, size);
    AnimationEncoding encoding(encoder, timing, script.totalTicks(), progress, size.width,
                               size.height);
    if (!encoding.result().ok())
        return encoding.result();
    replayDrawLog(log, script, encoding.frames(), encoding.sink(), size);
    return encoding.finish(bytes);
}

} // namespace konchoida
