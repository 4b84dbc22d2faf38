// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "renderjob.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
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
    job.format = findFormat("gif", FormatKind::Animation);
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
        CommandScript script;
        job.script = &script;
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

// A message that ends the job stands on a line of its own: the progress line is wiped first.
TEST_F(RenderJobTest, AMessageNeverFollowsTheProgressLineOnItsLine)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<std::string, std::string>> graphs;
        std::int64_t maxSegments;
        const char *message;
    } rows[] = {
        {"rejected",
         {{"1000", "50"}, {"5.5", "50"}},
         10'000'000,
         "konchoida-render: graf 2, a: a musí být celé číslo.\n"},
        {"arithmetic",
         {{"1000", "50"}, {"1000", "1e19"}},
         10'000'000,
         "konchoida-render: graf 2: Invalid floating point operation.\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RenderJob job;
        job.output = (m_dir / "never.png").string();
        job.upperBound = "100000"; // 200000 ticks a graph: the line shows during the first
        job.graphs = row.graphs;
        job.maxSegments = row.maxSegments;
        job.showProgress = true;
        double now = 0;
        job.clock = [&now] { return now += 1.0; };
        std::ostringstream err;
        runRenderJob(job, err);
        const std::string text = err.str();
        ASSERT_FALSE(shownPercentages(text).empty()) << text;
        const std::size_t at = text.find(row.message);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text[at - 1], '\r') << text;
        EXPECT_EQ(at + std::string(row.message).size(), text.size()) << text;
    }
}

// The first bytes of each format the job may write, as a reader recognises it.
std::string formatOfContent(const std::string &bytes)
{
    const struct
    {
        const char *magic;
        const char *format;
    } magics[] = {{"\x89PNG", "png"}, {"BM", "bmp"},   {"P6", "ppm"},     {"\xFF\xD8", "jpg"},
                  {"<?xml", "svg"},   {"%PDF", "pdf"}, {"GIF89a", "gif"}, {"RIFF", "webp"}};
    for (const auto &m : magics)
        if (bytes.rfind(m.magic, 0) == 0)
            return m.format;
    return "unknown";
}

// A job's format: the one it carries, else the one the file's suffix names, else the first of
// its kind; for a still picture raster and vectors alike. One of the other kind is refused.
TEST_F(RenderJobTest, FormatComesFromTheOptionElseTheSuffixElseTheDefault)
{
    const struct
    {
        const char *name;
        const char *file;
        const char *format;
        bool animation;
        int exitCode;
        const char *written; // the content's format, or what the message says
    } rows[] = {
        {"bmp by suffix", "x.bmp", "", false, ExitWritten, "bmp"},
        {"jpeg by its second suffix", "x.JPEG", "", false, ExitWritten, "jpg"},
        {"vectors by suffix", "x.svg", "", false, ExitWritten, "svg"},
        {"no suffix", "x", "", false, ExitWritten, "png"},
        {"a suffix of no format", "x.txt", "", false, ExitWritten, "png"},
        {"an animation's suffix for a still", "x.gif", "", false, ExitWritten, "png"},
        {"the option wins", "x.bmp", "ppm", false, ExitWritten, "ppm"},
        {"webp animation by suffix", "x.webp", "", true, ExitWritten, "webp"},
        {"gif when the suffix names none", "x.png", "", true, ExitWritten, "gif"},
        {"vectors for an animation", "x.gif", "pdf", true, ExitCannotWrite,
         "“: neznámý formát animace „pdf“\n"},
        {"an animation for a still", "x.png", "gif", false, ExitCannotWrite,
         "“: neznámý formát obrázku „gif“\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = m_dir / row.file;
        RenderJob job;
        (row.animation ? job.animation.emplace() : job.output) = path.string();
        // The format as the table has it, of whatever kind the name is.
        for (const FormatKind kind :
             {FormatKind::Raster, FormatKind::Vector, FormatKind::Animation})
            if (!job.format && *row.format)
                job.format = findFormat(row.format, kind);
        job.timing.duration = 0.1;
        job.upperBound = "100";
        job.graphs = {{"100", "5"}};
        std::ostringstream err;
        ASSERT_EQ(runRenderJob(job, err), row.exitCode) << err.str();
        if (row.exitCode != ExitWritten) {
            // Refused before a single tick: nothing but the message.
            EXPECT_EQ(err.str(),
                      "konchoida-render: nelze zapsat soubor „" + path.string() + row.written);
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(formatOfContent(bytes), row.written);
        std::filesystem::remove(path);
    }
}

} // namespace
} // namespace konchoida
