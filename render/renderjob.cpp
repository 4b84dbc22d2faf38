// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include "construction.h"
#include "curvedescription.h"
#include "drawingrecord.h"
#include "filewrite.h"
#include "formats.h"
#include "imagefile.h"
#include "matherror.h"
#include "plotobserver.h"
#include "plotter.h"
#include "progressline.h"
#include "commandscript.h"
#include "toolplotter.h"
#include "tooltexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace konchoida {
namespace {

// The tool's messages start with its name and, where one graph is to blame, the graph.
std::ostream &report(std::ostream &err, std::size_t graph, const char *entry = nullptr)
{
    err << texts::kMessagePrefix;
    if (graph > 0)
        err << texts::graphPrefix(graph, entry);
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
int writeFailureExit(const WriteResult &result)
{
    switch (result.failure()) {
    case WriteFailure::Writing:
    case WriteFailure::NoSpace:
        return ExitIoError;
    default:
        return ExitCannotWrite;
    }
}

int reportWriteFailure(std::ostream &err, const WriteResult &result)
{
    report(err, 0) << texts::cannotWrite(result) << '\n';
    return writeFailureExit(result);
}

// What the job writes, decided before any tick: the file and its format from the table.
struct JobPlan
{
    std::string path;
    const FileFormat *format = nullptr;
};

// The job's format as it came (the command line's, found once), else the one the file's
// suffix names, else the first of the kind (PNG, GIF); a still picture may be raster or
// vectors.
WriteResult planOutput(const RenderJob &job, JobPlan &plan)
{
    plan.path = job.animation ? *job.animation : job.output;
    if (job.format) {
        if ((job.format->kind == FormatKind::Animation) != job.animation.has_value())
            return WriteResult::unknownFormat(
                       job.animation ? FormatKind::Animation : FormatKind::Raster, job.format->name)
                .atPath(plan.path);
        plan.format = job.format;
        return {};
    }
    const std::vector<FormatKind> kinds =
        job.animation ? std::vector<FormatKind>{FormatKind::Animation}
                      : std::vector<FormatKind>{FormatKind::Raster, FormatKind::Vector};
    for (const FormatKind kind : kinds)
        if ((plan.format = formatForPath(plan.path, kind)))
            return {};
    plan.format = &defaultFormat(kinds.front());
    return {};
}

// One run of a job: the plotter, its picture and what records the trace on the way.
class JobRun
{
public:
    JobRun(const RenderJob &job, const JobPlan &plan, std::ostream &err)
        : m_job(job), m_plan(plan), m_err(err),
          m_tool(job.density, job.upperBound), m_image(m_tool.image), m_plotter(m_tool.plotter),
          m_progress(err, job.showProgress, job.clock),
          m_record(m_image.clientWidth(), m_image.clientHeight()), m_script{job.script,
                                                                            ScriptRecorder()}
    {
        if (plan.format->kind == FormatKind::Vector)
            m_image.canvas().setRecord(&m_record);
        if (job.script)
            m_plotter.addObserver(&m_script.recorder);
        if (job.construction)
            m_plotter.addObserver(&m_construction);
    }

    // Traces every graph; an exit code when the job ends there.
    std::optional<int> trace();
    // The picture, its drawing or its growth in the planned format.
    WriteResult encode(Bytes &bytes);

private:
    std::optional<int> traceGraph(std::size_t graph);
    // The construction a still picture shows at the end, if the job draws it and it stands.
    std::optional<ConstructionFigure> stillFigure() const
    {
        if (!m_job.construction)
            return std::nullopt;
        return m_construction.figure(m_image.clientWidth(), m_image.clientHeight());
    }
    void startAnimation(std::int64_t totalTicks);

    const RenderJob &m_job;
    const JobPlan &m_plan;
    std::ostream &m_err;
    ToolPlotter m_tool;
    OffscreenSurface &m_image;
    Plotter &m_plotter;
    // One line for the whole job, counted in ticks: the tracing, which for an animation is
    // also the encoding of its frames.
    ProgressLine m_progress;
    DrawingRecord m_record;
    // The session's script, for a caller that asks for it, however the job ends.
    struct ScriptOut
    {
        CommandScript *out;
        ScriptRecorder recorder;
        ~ScriptOut()
        {
            if (out)
                *out = recorder.script();
        }
    } m_script;
    // An animation takes its frames from the trace as it goes on: the one trace of the job.
    std::optional<AnimationEncoding> m_animation;
    std::optional<FrameTaker> m_frameTaker;
    // Where the construction stands, for a job that draws it; its frames lay it over the
    // picture's.
    ConstructionTracker m_construction;
    std::optional<ConstructionFrames> m_constructionFrames;
    std::int64_t m_jobTicks = 0;
    std::int64_t m_ticksDone = 0;
};

void JobRun::startAnimation(std::int64_t totalTicks)
{
    m_animation.emplace(m_plan.format->writer.animation, m_job.timing, totalTicks,
                        [this, totalTicks](std::int64_t done, std::int64_t frames) {
                            m_progress.update(ticksShownByFrame(done - 1, frames, totalTicks),
                                              totalTicks);
                            return true;
                        },
                        m_image.clientWidth(), m_image.clientHeight(), m_job.construction);
    FrameSink sink = m_animation->sink();
    if (m_job.construction) {
        m_constructionFrames.emplace(m_construction, std::move(sink));
        sink = m_constructionFrames->sink();
    }
    m_frameTaker.emplace(m_image.canvas(), m_animation->frames(), totalTicks, std::move(sink));
}

std::optional<int> JobRun::trace()
{
    std::size_t graph = 0;
    try {
        for (; graph < m_job.graphs.size(); ++graph)
            if (const std::optional<int> exit = traceGraph(graph + 1)) {
                m_progress.finish();
                return exit;
            }
    } catch (const EMathError &e) {
        m_progress.finish();
        report(m_err, graph + 1) << texts::mathError(e.kind()) << '\n';
        return ExitArithmetic;
    }
    return std::nullopt;
}

std::optional<int> JobRun::traceGraph(std::size_t graph)
{
    if (graph > 1)
        m_plotter.addGraph();
    const auto &[a, b] = m_job.graphs[graph - 1];
    m_tool.edit2.setText(a);
    m_tool.edit3.setText(b);
    const RejectedEntry rejected = m_plotter.ok();
    if (rejected != RejectedEntry::None) {
        m_progress.finish();
        // The advice to press a button belongs to the window, not to a command line.
        report(m_err, graph, texts::entryName(rejected)) << rejectionReason(rejected) << '\n';
        return ExitRejected;
    }
    if (m_plotter.phase() != TracePhase::Tracing)
        return std::nullopt;
    // The first point fails exactly as the first tick would, before any length check.
    const PlotState &state = m_plotter.state();
    CurvePixel(state.t, state, m_image.clientWidth() / 2, m_image.clientHeight() / 2);
    std::ostringstream refusal; // shown once the progress line is wiped
    const std::optional<std::int64_t> limit = tickLimit(state, m_job, graph, refusal);
    if (!limit) {
        m_progress.finish();
        m_err << refusal.str();
        return ExitTooLong;
    }
    // Every graph shares the upper bound, so each needs as many ticks as this one: the
    // animation's length is known before the first tick.
    const auto traceTicks = static_cast<std::int64_t>(m_job.graphs.size()) * *limit;
    if (m_jobTicks == 0) {
        m_jobTicks = traceTicks;
        const std::int64_t frames = animationFrameCount(m_job.timing, traceTicks);
        if (m_job.animation && frames > kMaxAnimationFrames) {
            report(m_err, 0) << texts::tooManyFrames(frames, kMaxAnimationFrames, m_job.timing.fps,
                                                     traceTicks)
                             << '\n';
            return ExitUsage;
        }
    }
    // Checked up front and certain to trace without an error: a later graph's refusal is due.
    if (graph <= m_job.untraced.size() && m_job.untraced[graph - 1])
        return std::nullopt;
    if (m_job.animation) {
        if (!m_animation)
            startAnimation(m_jobTicks);
        // All the graph's ticks, the finished ones too, as a replay of them would run; none
        // once the encoding has failed, whose report waits for the commands.
        for (std::int64_t k = 0; k < *limit && !m_frameTaker->stopped(); ++k) {
            m_frameTaker->tickComing(m_plotter.phase() != TracePhase::Idle);
            m_plotter.tick();
        }
        return std::nullopt;
    }
    std::int64_t k = 0;
    for (; k < *limit && m_plotter.phase() == TracePhase::Tracing; ++k) {
        m_plotter.tick();
        if ((k & 0xFFFF) == 0xFFFF)
            m_progress.update(m_ticksDone + k + 1, m_jobTicks);
    }
    m_ticksDone += k;
    return std::nullopt;
}

WriteResult JobRun::encode(Bytes &bytes)
{
    WriteResult result;
    switch (m_plan.format->kind) {
    case FormatKind::Animation:
        if (!m_animation)
            startAnimation(0); // nothing traced: the picture as the commands left it
        if (m_animation->result().ok())
            m_frameTaker->finish();
        result = m_animation->finish(bytes);
        break;
    case FormatKind::Vector:
        if (const auto figure = stillFigure()) {
            DrawingRecord shown = m_record;
            recordConstruction(shown, *figure);
            result = encodeVectorPicture(shown, *m_plan.format, m_job.density, bytes);
        } else {
            result = encodeVectorPicture(m_record, *m_plan.format, m_job.density, bytes);
        }
        break;
    case FormatKind::Raster:
        if (const auto figure = stillFigure()) {
            RasterCanvas shown = m_image.canvas();
            shown.setRecord(nullptr);
            drawConstruction(shown, *figure);
            result = encodeImage(shown, *m_plan.format, m_job.density, bytes);
        } else {
            result = encodeImage(m_image.canvas(), *m_plan.format, m_job.density, bytes);
        }
        break;
    }
    m_progress.finish();
    return result.atPath(m_plan.path);
}

// --describe: every graph's values read as OK reads them, and its description printed.
int describeGraphs(const RenderJob &job, std::ostream &err)
{
    // What the picture shows of a curve depends on its size, and so on the density.
    ToolPlotter tool(job.density, job.upperBound);
    Plotter &plotter = tool.plotter;
    std::string text;
    std::size_t graph = 0;
    try {
        for (; graph < job.graphs.size(); ++graph) {
            if (graph > 0)
                plotter.addGraph();
            tool.edit2.setText(job.graphs[graph].first);
            tool.edit3.setText(job.graphs[graph].second);
            const RejectedEntry rejected = plotter.ok();
            if (rejected != RejectedEntry::None) {
                report(err, graph + 1, texts::entryName(rejected))
                    << rejectionReason(rejected) << '\n';
                return ExitRejected;
            }
            const PlotState &state = plotter.state();
            text += describedCurve(state.tMax, state.a, state.b, tool.image.clientWidth(),
                                   tool.image.clientHeight()) +
                    '\n';
        }
    } catch (const EMathError &e) {
        report(err, graph + 1) << texts::mathError(e.kind()) << '\n';
        return ExitArithmetic;
    }
    return printToStandardOutput(text, err);
}

} // namespace

int runRenderJob(const RenderJob &job, std::ostream &err)
{
    if (job.describe)
        return describeGraphs(job, err);
    JobPlan plan;
    if (const WriteResult planned = planOutput(job, plan); !planned.ok())
        return reportWriteFailure(err, planned);
    JobRun run(job, plan, err);
    if (const std::optional<int> exit = run.trace())
        return *exit;
    Bytes bytes;
    if (const WriteResult encoded = run.encode(bytes); !encoded.ok())
        return reportWriteFailure(err, encoded);
    if (const WriteResult written = writeFileBytes(bytes, plan.path); !written.ok())
        return reportWriteFailure(err, written);
    return ExitWritten;
}

int printToStandardOutput(const std::string &text, std::ostream &err)
{
    const WriteResult written = writeAll(STDOUT_FILENO, text.data(), text.size());
    if (!written.ok()) {
        WriteResult named = written;
        return reportWriteFailure(err, named.atPath("-"));
    }
    return ExitWritten;
}

} // namespace konchoida
