// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressline.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace konchoida {
namespace {

// A job watched through a clock the test moves by hand.
struct Watched
{
    double now = 100.0;
    std::ostringstream out;
    ProgressLine line;
    explicit Watched(bool enabled) : line(out, enabled, [this] { return now; }) {}
};

TEST(ProgressLine, AppearsAfterASecondWithShareAndTimeLeft)
{
    const struct
    {
        const char *name;
        bool enabled;
        double after; // seconds from the start
        std::int64_t done;
        std::int64_t total;
        std::string shown; // empty: nothing at all
    } rows[] = {
        {"short job stays silent", true, 0.9, 500, 1000, ""},
        {"quarter after a second", true, 1.0, 250, 1000,
         "\rkonchoida-render: 25 %, zbývá asi 3 s"},
        {"minutes left", true, 2.0, 1, 100, "\rkonchoida-render: 1 %, zbývá asi 3 min 18 s"},
        {"hours left", true, 10.0, 1, 1000, "\rkonchoida-render: 0 %, zbývá asi 2 h 46 min"},
        {"not a terminal", false, 5.0, 250, 1000, ""},
        {"nothing done yet", true, 5.0, 0, 1000, ""},
    };
    for (const auto &row : rows) {
        Watched job(row.enabled);
        job.now += row.after;
        job.line.update(row.done, row.total);
        EXPECT_EQ(job.out.str(), row.shown) << row.name;
    }
}

TEST(ProgressLine, RedrawsAtMostTenTimesASecondAndWipesItself)
{
    Watched job(true);
    job.now += 2.0;
    job.line.update(5, 1000);
    const std::string first = "\rkonchoida-render: 0 %, zbývá asi 6 min 38 s";
    job.now += 0.06;
    job.line.update(990, 1000);
    EXPECT_EQ(job.out.str(), first) << "redrawn too soon";
    job.now += 0.06;
    job.line.update(990, 1000);
    // The shorter line is padded over the longer one it replaces.
    const std::string second = "\rkonchoida-render: 99 %, zbývá asi 1 s";
    EXPECT_EQ(job.out.str(), first + second + std::string(first.size() - second.size(), ' '));
    job.line.finish();
    EXPECT_EQ(job.out.str().substr(first.size() + first.size()),
              "\r" + std::string(second.size() - 1, ' ') + "\r");
}

} // namespace
} // namespace konchoida
