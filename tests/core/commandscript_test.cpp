// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "matherror.h"
#include "commandscript.h"
#include "muldiv.h"

#include "headlessplot.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace konchoida;
using konchoida::test::HeadlessPlot;

namespace {

TEST(TicksShownByFrame, SpreadsFromNoneToAll)
{
    const std::vector<std::int64_t> shown = {
        ticksShownByFrame(0, 5, 2000), ticksShownByFrame(1, 5, 2000), ticksShownByFrame(2, 5, 2000),
        ticksShownByFrame(3, 5, 2000), ticksShownByFrame(4, 5, 2000)};
    EXPECT_EQ(shown, (std::vector<std::int64_t>{0, 500, 1000, 1500, 2000}));
    EXPECT_EQ(ticksShownByFrame(0, 1, 2000), 2000) << "a single frame shows the end";
    EXPECT_EQ(ticksShownByFrame(3, 7, 0), 0);
    EXPECT_EQ(ticksShownByFrame(1, 3, INT64_MAX), INT64_MAX / 2) << "no overflow";
    // Products on both sides of 64 bits give the exact quotient.
    for (const auto &[index, frames, total] :
         {std::tuple<std::int64_t, std::int64_t, std::int64_t>{2, 5, INT64_MAX / 2},
          {3, 5, INT64_MAX / 3 + 1}, {359'998, 360'000, 10'000'000'000'000}, {7, 11, 0}})
        EXPECT_EQ(ticksShownByFrame(index, frames, total),
                  floorMulAddDiv(total, index, 0, frames - 1))
            << index << " of " << frames << " frames over " << total;
}

TEST(CommandScript, JoinsTicksInARowAndRestartsFromAState)
{
    CommandScript script;
    script.addOk("1000", "1000", "50");
    // This call counts one tick and the next adds four to the same step, which gives the 5 checked
    // below. The graph ends that row, the zero leaves no step of its own, and two more ticks make
    // the fourth step: 1 + 4 + 0 + 2 = 7.
    script.addTicks();
    script.addTicks(4);
    script.addGraph();
    script.addTicks(0);
    script.addTicks(2);
    EXPECT_EQ(script.totalTicks(), 7);
    ASSERT_EQ(script.steps().size(), 4u);
    EXPECT_EQ(script.steps()[1], (ScriptStep{ScriptStep::Ticks, {}, {}, {}, 5}));
    // A restart drops the steps and their total and takes the given state as the new start; its
    // third field is a.
    script.restart(PlotState{-7, 0, 3, 2});
    EXPECT_TRUE(script.steps().empty());
    EXPECT_EQ(script.totalTicks(), 0);
    EXPECT_EQ(script.start().a, 3);
}

// One command and the ticks that follow it. The texts t, a and b are used for Ok alone.
struct Action
{
    ScriptStep::Kind kind;
    std::string t, a, b;
    std::int64_t ticks = 0;
};

struct ReplayCase
{
    std::string name;
    PlotState start;
    std::vector<Action> actions;
};

// Instantiated with the prefix Sessions, so the plain TEST(Replay, ...) cases below form a suite
// of their own and need not share this fixture.
class Replay : public testing::TestWithParam<ReplayCase>
{
};

// Drives a plotter the way the window does (errors reported and gone past) while the script
// records it; the replay's last frame must be that plotter's picture, and every frame must
// change only inside the area it reports.
TEST_P(Replay, LastFrameIsThePictureDrawnLive)
{
    HeadlessPlot<> plot;
    Plotter &live = plot.plotter;
    live.setState(GetParam().start);
    CommandScript script;
    script.restart(GetParam().start);
    for (const Action &action : GetParam().actions) {
        // The step is recorded before the plotter runs it, so a command that throws is in the
        // script too. The try ends before the tick loop, so the ticks still run after a failed
        // command.
        try {
            if (action.kind == ScriptStep::Ok) {
                plot.enter(action.t, action.a, action.b);
                script.addOk(action.t, action.a, action.b);
                live.ok();
            } else if (action.kind == ScriptStep::AddGraph) {
                script.addGraph();
                live.addGraph();
            }
        } catch (const EMathError &) {
        }
        for (std::int64_t k = 0; k < action.ticks; ++k) {
            script.addTicks();
            try {
                live.tick();
            } catch (const EMathError &) {
            }
        }
    }
    // A reference, not a copy: the live plotter draws nothing more, so this stays the final
    // picture for each frame count below.
    const RasterCanvas &expected = plot.image.canvas();

    for (const std::int64_t frames : {1, 7, 40}) {
        SCOPED_TRACE(frames);
        std::int64_t seen = 0;
        // Empty until the first frame has come, as that one has nothing to be compared with.
        std::vector<std::uint32_t> previous;
        bool sameAsLive = false;
        const bool done = replayScript(
            script, frames,
            [&](const RasterCanvas &canvas, const Rect &changed, std::int64_t index) {
                EXPECT_EQ(index, seen++);
                const std::size_t size = std::size_t(canvas.width()) * canvas.height();
                int outside = 0;
                if (!previous.empty()) {
                    for (int y = 0; y < canvas.height(); ++y)
                        for (int x = 0; x < canvas.width(); ++x) {
                            const std::size_t i = std::size_t(y) * canvas.width() + x;
                            // The area is half open: its right and bottom edges lie outside it.
                            const bool inside = x >= changed.left && x < changed.right &&
                                                y >= changed.top && y < changed.bottom;
                            // Counted, so a bad frame gives one failure and not one per pixel.
                            outside += previous[i] != canvas.bits()[i] && !inside ? 1 : 0;
                        }
                }
                EXPECT_EQ(outside, 0) << "frame " << index << " changed outside its area";
                previous.assign(canvas.bits(), canvas.bits() + size);
                // Overwritten at each frame, so after the replay it speaks of the last one. It
                // starts false, so a replay without frames fails. A pixel is four bytes.
                sameAsLive = std::memcmp(canvas.bits(), expected.bits(), size * 4) == 0;
                return true;
            });
        EXPECT_TRUE(done);
        EXPECT_EQ(seen, frames);
        EXPECT_TRUE(sameAsLive);
    }
}

// A bound of T takes 2T ticks: 2000 just finish the curve of the first row, 900 break it off, and
// 2100 go 100 past its end. NothingAtAll has no steps, yet must still give 1, 7 and 40 frames.
INSTANTIATE_TEST_SUITE_P(
    Sessions, Replay,
    testing::Values(
        ReplayCase{"Recommended", {}, {{ScriptStep::Ok, "1000", "1000", "50", 2000}}},
        ReplayCase{"StoppedHalfWayThenAnother",
                   {},
                   {{ScriptStep::Ok, "1000", "1000", "50", 900},
                    {ScriptStep::AddGraph, "", "", "", 5},
                    {ScriptStep::Ok, "1000", "-400", "-20", 2100}}},
        // A rejected a leaves a = 0 with the old b: the line y = 50 is traced behind the box.
        ReplayCase{"RejectedEntryTracesBehindItsBox",
                   {},
                   {{ScriptStep::Ok, "300", "1000", "50", 600},
                    {ScriptStep::AddGraph, "", "", "", 0},
                    {ScriptStep::Ok, "300", "abc", "", 600}}},
        ReplayCase{"FailingTicksAndOverflowGoOn",
                   {},
                   {{ScriptStep::Ok, "1e19", "1", "1", 3},
                    {ScriptStep::Ok, "1e400", "1", "1", 2},
                    {ScriptStep::Ok, "20", "5", "5", 50}}},
        // After a wipe the ticks go on from the state the wipe left.
        ReplayCase{"FromAStateLeftByAWipe",
                   PlotState{-300, 0, 1000, 50},
                   {{ScriptStep::Ok, "300", "", "", 700}}},
        ReplayCase{"NothingAtAll", {}, {}}),
    RowName());

// The total never overflows: a count that would take it past the limit is refused whole,
// whether alone, joined to the ticks before it, or in a step of its own.
TEST(CommandScript, RefusesTicksBeyondTheLimit)
{
    const struct
    {
        const char *name;
        std::vector<std::int64_t> counts;
        bool lastAdded;
        std::int64_t total;
    } rows[] = {
        {"justTheLimit", {kMaxScriptTicks}, true, kMaxScriptTicks},
        {"oneMore", {kMaxScriptTicks, 1}, false, kMaxScriptTicks},
        {"nearTwoToThe63", {INT64_MAX}, false, 0},
        {"twoHalvesOfTwoToThe63", {INT64_MAX / 2 + 1, INT64_MAX / 2 + 1}, false, 0},
        {"upToTheLimitInParts", {kMaxScriptTicks - 5, 5}, true, kMaxScriptTicks},
        {"pastItInParts", {kMaxScriptTicks - 5, 6}, false, kMaxScriptTicks - 5},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        CommandScript script;
        script.addOk("1000", "1000", "50");
        bool added = true;
        for (const std::int64_t count : row.counts)
            added = script.addTicks(count);
        EXPECT_EQ(added, row.lastAdded);
        EXPECT_EQ(script.totalTicks(), row.total);
        std::int64_t inSteps = 0;
        for (const ScriptStep &step : script.steps())
            inSteps += step.ticks;
        EXPECT_EQ(inSteps, row.total);
    }
}

// Each frame shows the picture after its share of the ticks, also where several frames fall on
// one tick (more frames than ticks) and where the ticks do not divide evenly among them.
TEST(Replay, EachFrameShowsThePictureAfterItsTicks)
{
    CommandScript script;
    script.addOk("20", "5", "5");
    script.addTicks(40);
    for (const std::int64_t frames : {2, 7, 13, 41, 97}) {
        SCOPED_TRACE(frames);
        std::int64_t seen = 0;
        replayScript(script, frames,
                     [&](const RasterCanvas &canvas, const Rect &, std::int64_t index) {
                         HeadlessPlot<> live;
                         live.enter("20", "5", "5");
                         live.plotter.ok();
                         for (std::int64_t k = 0; k < ticksShownByFrame(index, frames, 40); ++k)
                             live.plotter.tick();
                         const RasterCanvas &expected = live.image.canvas();
                         EXPECT_EQ(std::memcmp(canvas.bits(), expected.bits(),
                                               std::size_t(canvas.width()) * canvas.height() * 4),
                                   0)
                             << "frame " << index;
                         ++seen;
                         return true;
                     });
        EXPECT_EQ(seen, frames);
    }
}

TEST(Replay, StopsWhenTheSinkSaysSo)
{
    CommandScript script;
    script.addOk("1000", "1000", "50");
    script.addTicks(2000);
    int calls = 0;
    // The sink answers true twice and false on its third call; no fourth call follows, and the
    // replay returns false.
    EXPECT_FALSE(replayScript(
        script, 50, [&](const RasterCanvas &, const Rect &, std::int64_t) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

// The tool takes a failing tick as the end of the job: the replay stops there and names the
// graph, where the window's replay goes on.
TEST(Replay, StopsAtAFailingTickWhenAsked)
{
    CommandScript script;
    script.addOk("20", "5", "5");
    script.addTicks(40);
    script.addGraph();
    script.addOk("1e19", "1", "1");
    script.addTicks(3);
    script.addGraph();
    script.addOk("20", "5", "5");
    script.addTicks(40);
    std::int64_t lastFrame = -1;
    const auto sink = [&](const RasterCanvas &, const Rect &, std::int64_t index) {
        lastFrame = index;
        return true;
    };
    ReplayError error;
    // The script has 40 + 3 + 40 = 83 ticks, so frame i of 83 shows 83 * i / 82. Frame 40 needs 40
    // ticks, just the first graph. Frame 41 needs one more, the first tick of the second graph,
    // and that one fails. Graphs are counted from one.
    EXPECT_FALSE(replayScript(script, 83, sink, nullptr, &error));
    EXPECT_EQ(error.graph, 2u);
    EXPECT_EQ(error.error, MathError::InvalidOp);
    EXPECT_EQ(lastFrame, 40);
    // Without a ReplayError to fill, the failing ticks are gone past and the last frame is
    // reached.
    EXPECT_TRUE(replayScript(script, 83, sink));
    EXPECT_EQ(lastFrame, 82);
}

// The one rule for the ticks of a record: those whose state traces or is finished count,
// failing ones included, idle ones not; OK is recorded before what its box lets run.
TEST(ScriptRecorder, RecordsWhatThePlotterDoes)
{
    // Lets a tick come while a message is open. whileOpen must be set before a message is shown,
    // since calling an empty std::function throws.
    struct TickingBox : InfoBox
    {
        std::function<void()> whileOpen;
        void showMessage(const std::string &) override { whileOpen(); }
    };
    HeadlessPlot<TickingBox> plot;
    Plotter &plotter = plot.plotter;
    ScriptRecorder recorder;
    plotter.addObserver(&recorder);
    const auto ok = [&](const char *t, const char *a, const char *b) { plot.ok(t, a, b); };
    ok("2", "5", "5");
    for (int k = 0; k < 6; ++k)
        plotter.tick(); // four segments, then the finished point twice
    plotter.addGraph();
    plotter.tick(); // idle
    plot.box.whileOpen = [&] { plotter.tick(); };
    // The x is rejected, so the box opens inside ok() and its tick runs before ok() returns.
    ok("2", "x", "5");
    ok("1e19", "1", "1");
    EXPECT_THROW(plotter.tick(), EInvalidOp);

    using S = ScriptStep;
    EXPECT_EQ(recorder.script().start(), PlotState{});
    // The total is 6 + 1 + 1 = 8. Were OK recorded only when its command had ended, the step with
    // x would stand after the tick from its box.
    EXPECT_EQ(recorder.script().steps(), (std::vector<S>{{S::Ok, "2", "5", "5", 0},
                                                         {S::Ticks, {}, {}, {}, 6},
                                                         {S::AddGraph, {}, {}, {}, 0},
                                                         {S::Ok, "2", "x", "5", 0},
                                                         {S::Ticks, {}, {}, {}, 1},
                                                         {S::Ok, "1e19", "1", "1", 0},
                                                         {S::Ticks, {}, {}, {}, 1}}));
    EXPECT_EQ(recorder.script().totalTicks(), 8);

    plotter.startOver();
    EXPECT_EQ(recorder.script().start(), plotter.state());
    EXPECT_TRUE(recorder.script().steps().empty());
}

} // namespace
