// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
} // namespace konchoida
