// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The first bytes of each format the job may write, as a reader recognises it.
std::string formatOfContent(const std::string &bytes)
{
    const struct
    {
        const char *magic;
        const char *format;
    } magics[] = {{"\x89PNG", "png"},   {"BM", "bmp"},   {"P6", "ppm"},     {"\xFF\xD8", "jpg"},
                  {"<?xml", "svg"},      {"%PDF", "pdf"}, {"GIF89a", "gif"}, {"RIFF", "webp"}};
    for (const auto &m : magics)
        if (bytes.rfind(m.magic, 0) == 0)
            return m.format;
    return "unknown";
}

// A job's format: the one asked for, else the one the file's suffix names, else the first of
// its kind; for a still picture raster and vectors alike.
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
        {"unknown format", "x.png", "tiff", false, ExitCannotWrite,
         "“: neznámý formát obrázku „tiff“\n"},
        {"unknown animation format", "x.gif", "pdf", true, ExitCannotWrite,
         "“: neznámý formát animace „pdf“\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = m_dir / row.file;
        RenderJob job;
        (row.animation ? job.animation.emplace() : job.output) = path.string();
        job.format = row.format;
        job.timing.duration = 0.1;
        job.upperBound = "100";
        job.graphs = {{"100", "5"}};
        std::ostringstream err;
        ASSERT_EQ(runRenderJob(job, err), row.exitCode) << err.str();
        if (row.exitCode != ExitWritten) {
            // Refused before a single tick: nothing but the message.
            EXPECT_EQ(err.str(), "konchoida-render: nelze zapsat soubor „" + path.string() +
                                     row.written);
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
