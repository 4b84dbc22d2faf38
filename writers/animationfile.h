// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "formats.h"
#include "commandscript.h"
#include "drawlog.h"
#include "surfaces.h"
#include "writeresult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace konchoida {

// The pace of an animation.
struct AnimationTiming
{
    int fps = 25;
    // Seconds for the growth; none: the window's pace, one tick per kTickMilliseconds.
    std::optional<double> duration;
    // Seconds the last frame stays, on top of its own frame time.
    double hold = 2.0;
};

// The most frames an animation may have: an hour at the highest frame rate, so that every
// --duration and --fps the tool takes fits. Frames that change nothing cost next to nothing, so
// the limit only bounds the window's pace for very long sessions.
inline constexpr std::int64_t kMaxAnimationFrames = 360'000;

// How long the growth of `totalTicks` lasts under this timing, in seconds: its duration, else
// the window's pace.
double growthSeconds(const AnimationTiming &timing, std::int64_t totalTicks);
// How many frames the script's animation has under this timing (at least one).
std::int64_t animationFrameCount(const AnimationTiming &timing, std::int64_t totalTicks);
// The timing that keeps an animation of `totalTicks` within kMaxAnimationFrames: `timing` itself
// when it fits, else a faster growth at the same frame rate and hold, of exactly the limit's
// frames; the last frame stays the picture at the end.
AnimationTiming fitAnimationTiming(const AnimationTiming &timing, std::int64_t totalTicks);
// How long the growth of `totalTicks` lasts under this timing, in milliseconds.
std::int64_t growthMilliseconds(const AnimationTiming &timing, std::int64_t totalTicks);
// When frame `index` of `frames` ends, in milliseconds from the start: the last one at the end
// of the growth with the hold.
std::int64_t frameEndMilliseconds(const AnimationTiming &timing, std::int64_t totalTicks,
                                  std::int64_t index, std::int64_t frames);

// Called after each frame with the frames encoded so far and the total; returns false to
// cancel.
using AnimationProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// An animation being encoded frame by frame while a trace of `totalTicks` ticks goes on: a
// FrameTaker hands it the frames, from a replay or from the tool's own trace.
class AnimationEncoding
{
public:
    // `encoder` makes the format's frame encoder (the format table's entry) for frames of the
    // picture's size; result() tells when the animation cannot be made at all.
    // `constructionColours`: the frames show the construction over the picture.
    AnimationEncoding(AnimationEncoder encoder, const AnimationTiming &timing,
                      std::int64_t totalTicks, AnimationProgress progress = {},
                      int width = kPictureWidth, int height = kPictureHeight,
                      bool constructionColours = false);
    ~AnimationEncoding();

    std::int64_t frames() const { return m_frames; }
    // Takes frame `index`, as a FrameSink does; false when encoding failed or was cancelled.
    bool addFrame(const RasterCanvas &canvas, const Rect &changed, std::int64_t index);
    // The sink that hands the frames to addFrame().
    FrameSink sink();
    // Ends the animation into `bytes`.
    WriteResult finish(Bytes &bytes);

    // Why the animation failed or was cancelled; success while it goes on.
    const WriteResult &result() const { return m_result; }

private:
    AnimationTiming m_timing;
    std::int64_t m_totalTicks = 0;
    std::int64_t m_frames = 1;
    AnimationProgress m_progress;
    std::unique_ptr<FrameEncoder> m_encoder;
    std::int64_t m_start = 0; // when the next frame starts, in milliseconds
    WriteResult m_result;
};

// Replays the script and encodes its growth as an animated GIF (four colours, every frame
// exact, no delay under two hundredths of a second) or a lossless animated WebP. Each frame
// stores only the rectangle that changed since the previous one, and a frame that changes no
// pixel lengthens the previous one instead. `encoder` is the format table's entry for GIF or
// WebP.
// With `construction`, every frame shows Nicomedes' construction of the curve point at the
// frame's time over the picture. The picture is of `size`.
WriteResult encodeAnimation(const CommandScript &script, const AnimationTiming &timing,
                            AnimationEncoder encoder, Bytes &bytes,
                            const AnimationProgress &progress = {}, bool construction = false,
                            const PictureSize &size = {});

// The same animation from the log the picture kept while it drew the script (DrawLog): its
// frames replayed from what was drawn instead of traced again, the same bytes. A log that does
// not fit the script (drawLogFits) is passed over for the script's replay.
WriteResult encodeAnimationFromLog(const CommandScript &script, DrawLogBytes log,
                                   const AnimationTiming &timing, AnimationEncoder encoder,
                                   Bytes &bytes, const AnimationProgress &progress = {},
                                   const PictureSize &size = {});

} // namespace konchoida
