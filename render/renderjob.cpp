// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include "drawingrecord.h"
#include "filewrite.h"
#include "imagefile.h"
#include "matherror.h"
#include "plotobserver.h"
#include "plotter.h"
#include "progressline.h"
#include "session.h"
#include "tooltexts.h"
#include "vectorfile.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace konchoida {
namespace {

// The tool's messages start with its name and, where one graph is to blame, the graph.
std::ostream &report(std::ostream &err, std::size_t graph, const char *entry = nullptr)
{
    err << texts::kMessagePrefix;
    if (graph > 0)
        err << "graf " << graph << (entry ? std::string(", ") + entry : std::string()) << ": ";
    return err;
}

// A whole number as digits, however large; never in exponent notation.
std::string wholeNumber(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << value;
    return text.str();
}

// How many ticks the graph now set up may take, or nullopt when it must be refused.
std::optional<std::int64_t> tickLimit(const PlotState &state, const RenderJob &job,
                                      std::size_t graph, std::ostream &err)
{
    // Past 2^53 adding 1 no longer moves t up to tMax.
    const bool reachable = state.tMax <= 0x1p53;
    if (!job.ticks && !reachable) {
        report(err, graph) << texts::neverReachesBound(wholeNumber(state.tMax)) << '\n';
        return std::nullopt;
    }
    // Exact in integers: a bound up to 2^53 doubles exactly in a double, and its ceiling (at
    // most 2^54) is a whole number an int64 holds.
    std::int64_t limit = job.ticks ? *job.ticks : 0;
    if (reachable) {
        const auto needed = static_cast<std::int64_t>(std::ceil(2.0 * state.tMax));
        limit = job.ticks ? std::min(limit, needed) : needed;
    }
    if (limit > job.maxSegments) {
        report(err, graph) << texts::tooManySteps(std::to_string(limit), job.maxSegments) << '\n';
        return std::nullopt;
    }
    return limit;
}

// The exit code of a failed write: a file that cannot be made, or writing that broke off.
int writeFailureExit(int errnum)
{
    return texts::isIoFailure(errnum) ? ExitIoError : ExitCannotWrite;
}

} // namespace

int runRenderJob(const RenderJob &job, std::ostream &err)
{
    OffscreenSurface image;
    TextField edit1, edit2, edit3;
    NullInfoBox infoBox;
    Plotter plotter(image, edit1, edit2, edit3, infoBox);
    edit1.setText(job.upperBound);
    // One line for the whole job, counted in ticks: the tracing, which for an animation is
    // also the encoding of its frames.
    ProgressLine progress(err, job.showProgress, job.clock);
    std::int64_t jobTicks = 0;
    const bool vectors = !job.animation && isFormat(FormatKind::Vector, job.format);
    DrawingRecord record(image.clientWidth(), image.clientHeight());
    if (vectors)
        image.canvas().setRecord(&record);
    // The session's record, for a caller that asks for it, however the job ends.
    struct Journal
    {
        SessionScript *out;
        SessionRecorder recorder;
        ~Journal()
        {
            if (out)
                *out = recorder.script();
        }
    } journal{job.journal, SessionRecorder()};
    if (job.journal)
        plotter.addObserver(&journal.recorder);
    // An animation takes its frames from the trace as it goes on: the one trace of the job.
    std::optional<AnimationEncoding> animation;
    std::optional<FrameTaker> frameTaker;
    const auto startAnimation = [&](std::int64_t totalTicks) {
        animation.emplace(job.format, job.timing, totalTicks,
                          [&progress, totalTicks](std::int64_t done, std::int64_t frames) {
                              progress.update(ticksShownByFrame(done - 1, frames, totalTicks),
                                              totalTicks);
                              return true;
                          });
        frameTaker.emplace(image.canvas(), animation->frames(), totalTicks, animation->sink());
        plotter.addObserver(&*frameTaker);
    };

    std::size_t graph = 0;
    std::int64_t ticksDone = 0;
    try {
        for (const auto &[a, b] : job.graphs) {
            if (graph++ > 0)
                plotter.addGraph();
            edit2.setText(a);
            edit3.setText(b);
            const RejectedEntry rejected = plotter.ok();
            if (rejected != RejectedEntry::None) {
                progress.finish();
                // The advice to press a button belongs to the window, not to a command line.
                report(err, graph, texts::entryName(rejected)) << rejectionReason(rejected) << '\n';
                return ExitRejected;
            }
            if (plotter.phase() != TracePhase::Tracing)
                continue;
            // The first point fails exactly as the first tick would, before any length check.
            const PlotState &state = plotter.state();
            CurvePixel(state.t, state, image.clientWidth() / 2, image.clientHeight() / 2);
            const std::optional<std::int64_t> limit = tickLimit(state, job, graph, err);
            if (!limit) {
                progress.finish();
                return ExitTooLong;
            }
            // Every graph shares the upper bound, so each needs as many ticks as this one: the
            // animation's length is known before the first tick.
            const auto traceTicks = static_cast<std::int64_t>(job.graphs.size()) * *limit;
            if (jobTicks == 0) {
                jobTicks = traceTicks;
                const std::int64_t frames = animationFrameCount(job.timing, traceTicks);
                if (job.animation && frames > kMaxAnimationFrames) {
                    report(err, 0) << texts::tooManyFrames(frames, kMaxAnimationFrames,
                                                           job.timing.fps, traceTicks)
                                   << '\n';
                    return ExitUsage;
                }
            }
            if (job.animation) {
                if (!animation)
                    startAnimation(jobTicks);
                // All the graph's ticks, the finished ones too, as a replay of them would run;
                // none once the encoding has failed, whose report waits for the commands.
                for (std::int64_t k = 0; k < *limit && !frameTaker->stopped(); ++k)
                    plotter.tick();
                continue;
            }
            std::int64_t k = 0;
            for (; k < *limit && plotter.phase() == TracePhase::Tracing; ++k) {
                plotter.tick();
                if ((k & 0xFFFF) == 0xFFFF)
                    progress.update(ticksDone + k + 1, jobTicks);
            }
            ticksDone += k;
        }
    } catch (const EMathError &e) {
        progress.finish();
        report(err, graph) << errorReportText(e.what()) << '\n';
        return ExitArithmetic;
    }

    const std::string &path = job.animation ? *job.animation : job.output;
    std::string error;
    QByteArray bytes;
    bool encoded = true;
    if (job.animation) {
        if (!animation)
            startAnimation(0); // nothing traced: the picture as the commands left it
        encoded = animation->why().empty() && frameTaker->finish() && animation->finish(bytes);
        error = animation->why();
    } else if (vectors) {
        encoded = encodeVectorPicture(record, job.format, bytes, &error);
    }
    progress.finish();
    if (!encoded) {
        report(err, 0) << texts::cannotWrite(path, error) << '\n';
        return ExitCannotWrite;
    }
    int errnum = 0;
    const bool written =
        job.animation || vectors
            ? writeFileBytes(bytes, path, &error, &errnum)
            : writeImageFile(image.canvas(), path, job.format.empty() ? "png" : job.format, &error,
                             &errnum);
    if (!written) {
        report(err, 0) << error << '\n';
        return errnum != 0 ? writeFailureExit(errnum) : ExitCannotWrite;
    }
    return ExitWritten;
}

int printToStandardOutput(const std::string &text, std::ostream &err)
{
    const int errnum = writeAll(STDOUT_FILENO, text.data(), text.size());
    if (errnum == 0)
        return ExitWritten;
    report(err, 0) << texts::cannotWrite("-", texts::writeFailureReason(errnum)) << '\n';
    return writeFailureExit(errnum);
}

} // namespace konchoida
