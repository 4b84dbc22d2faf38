// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvelog.h"

#include "matherror.h"
#include "plotter.h"
#include "headlessplot.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace konchoida;
using konchoida::test::HeadlessPlot;

namespace {

using Change = CurveLog::Change;
using Curve = CurveLog::Curve;
using Progress = CurveLog::Progress;

// Read as t, tMax, a, b. The next constant is the same curve with t at its bound, so the log must
// tell curves apart by the last three values.
constexpr PlotState kTracingA{-9, 10, 1000, 50};
constexpr PlotState kFinishedA{10, 10, 1000, 50};
constexpr PlotState kTracingB{-4, 5, -3, 2};
// Where a curve that fails at its first segment stands: it has not moved.
constexpr PlotState kUnstartedC{-7, 7, 20, -1};

// One event the log hears: a tick with its outcome and the state it left, or a command.
struct Event
{
    // Selects which of the log's three calls the test makes.
    enum Kind { Tick, CommandRan, ProgramEnded };
    Kind kind = Tick;
    TickOutcome::Kind outcome = TickOutcome::Drew;
    // For a tick, whether its segment went on with the curve of the tick before; for a command,
    // whether the curve under way is still going afterwards.
    bool goesOn = false;
    PlotState after;
    Command command = Command::Ok;
    PlotState before;
};

// A state with t at tMax makes this the curve's last segment. goesOn is false for a curve's first
// segment.
Event drew(const PlotState &after, bool goesOn)
{
    return {Event::Tick, TickOutcome::Drew, goesOn, after, Command::Ok, {}};
}
// The states before and after are the same, since a failed tick moves nothing.
Event failed(const PlotState &before)
{
    return {Event::Tick, TickOutcome::Failed, false, before, Command::Ok, before};
}
// The outcome and both states are fillers here; the test passes the log just the command and
// goesOn.
Event command(Command which, bool goesOn)
{
    return {Event::CommandRan, TickOutcome::Idle, goesOn, {}, which, {}};
}

// The program ends, its picture left on the screen (the web page).
Event ended()
{
    return {Event::ProgramEnded, TickOutcome::Idle, false, {}, Command::Ok, {}};
}

// t is dropped, since a logged curve is its bound, a, b and progress; kTracingA and kFinishedA
// therefore stand for the same curve here.
Change change(Change::Kind kind, const PlotState &s, Progress progress, bool announced)
{
    return {kind, {s.tMax, s.a, s.b, progress}, announced};
}

struct LogCase
{
    std::string name;
    std::vector<Event> events;
    // What the log reported, in order, as opposed to the list it ends with.
    std::vector<Change> told;
    std::vector<Curve> curves;
    friend void PrintTo(const LogCase &row, std::ostream *os) { *os << row.name; }
};

class CurveLogCase : public testing::TestWithParam<LogCase>
{
};

TEST_P(CurveLogCase, TellsWhatHappenedToTheCurves)
{
    const LogCase &c = GetParam();
    std::vector<Change> told;
    // The log reports through this callback while it handles an event, so told gathers the changes
    // in order.
    CurveLog log([&](const Change &ch) { told.push_back(ch); });
    for (const Event &e : c.events) {
        if (e.kind == Event::Tick) {
            log.ticked({e.outcome, {}, e.goesOn}, e.before, e.after);
        } else if (e.kind == Event::ProgramEnded) {
            log.programEnded();
        } else {
            CommandOutcome outcome;
            outcome.curveGoesOn = e.goesOn;
            // Both states are passed empty, so the log has to decide from the command and
            // curveGoesOn alone.
            log.commandFinished(e.command, outcome, {}, {});
        }
    }
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(log.curves(), c.curves);
}

// The curves of kTracingA, kTracingB and kUnstartedC in the form the log keeps them.
const Curve kA{10, 1000, 50, Progress::Tracing};
const Curve kB{5, -3, 2, Progress::Tracing};
const Curve kC{7, 20, -1, Progress::Tracing};
// Works on a copy, so the shared constants stay as they are.
Curve as(Curve curve, Progress progress)
{
    curve.progress = progress;
    return curve;
}

// The last flag of a change says whether it is announced. A start is silent when the same segment
// also finishes the curve, and a stop is silent when a new curve or a command caused it; a stop by
// a failed tick or the program's end is announced. A curve is listed even when its first segment
// fails, without a Started change. Clearing tells nothing of a curve still being traced, and a
// second end adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Log, CurveLogCase,
    testing::Values(
        LogCase{"FirstSegmentStartsACurveAloud",
                {drew(kTracingA, false)},
                {change(Change::Started, kTracingA, Progress::Tracing, true)},
                {kA}},
        LogCase{"SegmentGoingOnTellsNothing",
                {drew(kTracingA, false), drew(kTracingA, true), drew(kTracingA, true)},
                {change(Change::Started, kTracingA, Progress::Tracing, true)},
                {kA}},
        LogCase{"LastSegmentFinishesAloud",
                {drew(kTracingA, false), drew(kFinishedA, true)},
                {change(Change::Started, kTracingA, Progress::Tracing, true),
                 change(Change::Finished, kTracingA, Progress::Finished, true)},
                {as(kA, Progress::Finished)}},
        LogCase{"OneSegmentCurveIsAnnouncedOnlyAsFinished",
                {drew(kFinishedA, false)},
                {change(Change::Started, kTracingA, Progress::Tracing, false),
                 change(Change::Finished, kTracingA, Progress::Finished, true)},
                {as(kA, Progress::Finished)}},
        LogCase{"FailedTickStopsTheTracedCurveAloud",
                {drew(kTracingA, false), failed(kTracingA)},
                {change(Change::Started, kTracingA, Progress::Tracing, true),
                 change(Change::Stopped, kTracingA, Progress::Stopped, true)},
                {as(kA, Progress::Stopped)}},
        LogCase{"FailingAtTheFirstSegmentIsAStoppedCurve",
                {failed(kUnstartedC)},
                {change(Change::Stopped, kUnstartedC, Progress::Stopped, true)},
                {as(kC, Progress::Stopped)}},
        LogCase{"FailingAfterAFinishedCurveIsAnotherCurve",
                {drew(kFinishedA, false), command(Command::AddGraph, false), failed(kUnstartedC)},
                {change(Change::Started, kTracingA, Progress::Tracing, false),
                 change(Change::Finished, kTracingA, Progress::Finished, true),
                 change(Change::Stopped, kUnstartedC, Progress::Stopped, true)},
                {as(kA, Progress::Finished), as(kC, Progress::Stopped)}},
        LogCase{"FailingAgainAfterAStopIsAnotherCurve",
                {failed(kUnstartedC), command(Command::Ok, false), failed(kUnstartedC)},
                {change(Change::Stopped, kUnstartedC, Progress::Stopped, true),
                 change(Change::Stopped, kUnstartedC, Progress::Stopped, true)},
                {as(kC, Progress::Stopped), as(kC, Progress::Stopped)}},
        LogCase{"NewCurveStopsTheOldQuietly",
                {drew(kTracingA, false), drew(kTracingB, false)},
                {change(Change::Started, kTracingA, Progress::Tracing, true),
                 change(Change::Stopped, kTracingA, Progress::Stopped, false),
                 change(Change::Started, kTracingB, Progress::Tracing, true)},
                {as(kA, Progress::Stopped), kB}},
        LogCase{"CommandMovingTheStateStopsQuietly",
                {drew(kTracingA, false), command(Command::AddGraph, false)},
                {change(Change::Started, kTracingA, Progress::Tracing, true),
                 change(Change::Stopped, kTracingA, Progress::Stopped, false)},
                {as(kA, Progress::Stopped)}},
        LogCase{"CommandLeavingTheStateTellsNothing",
                {drew(kTracingA, false), command(Command::Ok, true)},
                {change(Change::Started, kTracingA, Progress::Tracing, true)},
                {kA}},
        LogCase{"FinishedCurveStaysFinished",
                {drew(kTracingA, false), drew(kFinishedA, true), command(Command::AddGraph, false)},
                {change(Change::Started, kTracingA, Progress::Tracing, true),
                 change(Change::Finished, kTracingA, Progress::Finished, true)},
                {as(kA, Progress::Finished)}},
        LogCase{"StartOverForgetsEveryCurve",
                {drew(kFinishedA, false), drew(kTracingB, false), command(Command::StartOver, false)},
                {change(Change::Started, kTracingA, Progress::Tracing, false),
                 change(Change::Finished, kTracingA, Progress::Finished, true),
                 change(Change::Started, kTracingB, Progress::Tracing, true),
                 {Change::Cleared, {}, false}},
                {}},
        LogCase{"StartOverOnABlankPictureTellsNothing", {command(Command::StartOver, false)}, {}, {}},
        LogCase{"EndStopsTheTracedCurveAloud",
                {drew(kFinishedA, false), drew(kTracingB, false), ended(), ended()},
                {change(Change::Started, kTracingA, Progress::Tracing, false),
                 change(Change::Finished, kTracingA, Progress::Finished, true),
                 change(Change::Started, kTracingB, Progress::Tracing, true),
                 change(Change::Stopped, kTracingB, Progress::Stopped, true)},
                {as(kA, Progress::Finished), as(kB, Progress::Stopped)}},
        LogCase{"EndAfterTheCurvesEndedTellsNothing",
                {drew(kTracingA, false), failed(kTracingA), ended()},
                {change(Change::Started, kTracingA, Progress::Tracing, true),
                 change(Change::Stopped, kTracingA, Progress::Stopped, true)},
                {as(kA, Progress::Stopped)}},
        LogCase{"EndOnABlankPictureTellsNothing", {ended()}, {}, {}}),
    RowName());

// The log on a real plotter: the recommended values traced to their end, then another graph.
TEST(CurveLog, FollowsTheRealPlotter)
{
    HeadlessPlot<> plot;
    Plotter &plotter = plot.plotter;
    std::vector<Change> told;
    CurveLog log([&](const Change &ch) { told.push_back(ch); });
    // The log is added before the first tick, or the Started change of the first curve would be
    // missed.
    plotter.addObserver(&log);

    plot.ok("10", "1000", "50");
    // The bound 10 takes 20 ticks; the other five find nothing to trace and must add no change.
    plot.tick(25);
    plotter.addGraph();
    plot.ok("10", "-1000", "50");
    // One tick is enough to start the second curve, which startOver then clears without a Stopped
    // change.
    plotter.tick();
    plotter.startOver();
    // A bound that overflows fails at the first segment.
    plot.ok("1e5120", "1000", "50");
    // The tick throws, yet the log must have heard the failure by then: the last expected change
    // is a Stopped curve with an infinite bound. 1e5120 exceeds even the 80-bit extended range,
    // which ends near 1.19e4932.
    EXPECT_THROW(plotter.tick(), EMathError);

    // t is 0 in both because change() does not read it.
    const PlotState a{0, 10, 1000, 50};
    const PlotState b{0, 10, -1000, 50};
    const double inf = std::numeric_limits<double>::infinity();
    // The whole list is compared, so a change too many fails the test as surely as a missing one.
    // The last entry has no Started before it because the curve failed at its first segment.
    const std::vector<Change> expected{
        change(Change::Started, a, Progress::Tracing, true),
        change(Change::Finished, a, Progress::Finished, true),
        change(Change::Started, b, Progress::Tracing, true),
        {Change::Cleared, {}, false},
        {Change::Stopped, {inf, 1000, 50, Progress::Stopped}, true},
    };
    EXPECT_EQ(told, expected);
}

} // namespace
