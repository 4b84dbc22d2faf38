// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "renderjob.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace konchoida {
namespace {

using RenderJobTest = TempDirTest;

// The percentages the progress line showed, in order.
std::vector<int> shownPercentages(const std::string &err)
{
    std::vector<int> shown;
    const std::string lead = "\rkonchoida-render: ";
    for (std::size_t at = err.find(lead); at != std::string::npos; at = err.find(lead, at + 1)) {
        const std::size_t number = at + lead.size();
        if (number < err.size() && err[number] >= '0' && err[number] <= '9')
            shown.push_back(std::stoi(err.substr(number)));
    }
    return shown;
}

TEST_F(RenderJobTest, OneProgressLineCoversTracingAndEncoding)
{
    RenderJob job;
    job.animation = (m_dir / "growth.gif").string();
    job.format = "gif";
    job.upperBound = "100000"; // 200000 ticks: four steps of the trace's progress
    job.timing.duration = 20;
    job.graphs = {{"1000", "50"}};
    job.showProgress = true;
    // Every reading of the clock is a second later, so every update may draw.
    double now = 0;
    job.clock = [&now] { return now += 1.0; };
    std::ostringstream err;
    ASSERT_EQ(runRenderJob(job, err), ExitWritten) << err.str();

    const std::vector<int> shown = shownPercentages(err.str());
    ASSERT_FALSE(shown.empty()) << err.str();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << err.str();
    // The trace is the first half of the work; the encoding goes on to the end.
    EXPECT_LT(shown.front(), 50);
    EXPECT_GE(shown.back(), 99);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int p) { return p > 50 && p < 99; }));
    // The line is wiped at the end: the last thing written is a carriage return.
    EXPECT_EQ(err.str().back(), '\r');
}

// A graph whose entries are refused ends the job without a picture, so the graphs before it
// are traced only where their tracing could fail and so decide the report.
TEST_F(RenderJobTest, EveryGraphsEntriesAreReadBeforeTracing)
{
    const struct
    {
        const char *name;
        std::vector<std::string> args;
        int exitCode;
        std::int64_t ticksTraced;
    } rows[] = {
        {"a later graph refused: nothing traced", {"500000", "1000", "50", "1000", "0"},
         ExitRejected, 0},
        {"a value too large for a double: nothing traced", {"1000", "1000", "50", "1", "1e400"},
         ExitArithmetic, 0},
        // |b| is past 2^62: no error here, but one so near the limit is traced to make sure.
        {"an earlier graph that might fail is traced", {"1000", "0", "5e18", "x", "50"},
         ExitRejected, 2000},
        {"all accepted: every graph traced", {"1000", "1000", "50", "1000", "-50"}, ExitWritten,
         4000},
    };
    for (const auto &row : rows) {
        const ParsedCommandLine parsed = parseCommandLine(row.args);
        ASSERT_TRUE(parsed.job) << row.name << ": " << parsed.text;
        RenderJob job = *parsed.job;
        job.output = (m_dir / "c.png").string();
        SessionScript script;
        job.journal = &script;
        std::ostringstream err;
        EXPECT_EQ(runRenderJob(job, err), row.exitCode) << row.name << ": " << err.str();
        EXPECT_EQ(script.totalTicks(), row.ticksTraced) << row.name;
    }
}

// The states the up-front check lets go untraced, at the edges of what it lets go: no point of
// their curves raises an error, at the ends of the trace, beyond them and around t = 0.
TEST(TracingCannotFail, HoldsAtTheEdgesOfWhatItAccepts)
{
    constexpr double kEdge = 0x1p62 - 0x1p33; // a few units of a double below 2^62 - 2^31
    const struct
    {
        const char *name;
        PlotState state;
        bool cannotFail;
    } rows[] = {
        {"recommended", {-1000, 1000, 1000, 50}, true},
        {"largest a and bound", {-kEdge, kEdge, 2147483647, 1}, true},
        {"smallest a, largest b", {-1000, 1000, -2147483647 - 1, -kEdge}, true},
        {"tiny b", {-1000, 1000, -2147483647 - 1, 0x1p-1074}, true},
        {"b at 2^62", {-1000, 1000, 0, 0x1p62}, false},
        {"bound at 2^62", {-0x1p62, 0x1p62, 0, 1}, false},
        {"infinite bound", {-HUGE_VAL, HUGE_VAL, 0, 1}, false},
        {"infinite b", {-1000, 1000, 0, HUGE_VAL}, false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(tracingCannotFail(row.state), row.cannotFail) << row.name;
        if (!row.cannotFail)
            continue;
        const double tMax = row.state.tMax;
        for (const double t : {-tMax, -tMax + 1, -1.0, -0.0, 0.0, 0.5, tMax, tMax + 1})
            EXPECT_NO_THROW(CurvePixel(t, row.state, 272, 296)) << row.name << ", t = " << t;
    }
}

} // namespace
} // namespace konchoida
