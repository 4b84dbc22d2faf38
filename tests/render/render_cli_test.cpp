// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotter.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string &arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An RGB picture read back from a PNG or PPM file the tool wrote.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

std::uint32_t bigEndian(const std::string &s, std::size_t at)
{
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}

// Decodes an 8-bit RGB, non-interlaced PNG with any row filters.
std::optional<Picture> readPng(const fs::path &path)
{
    const std::string data = readFile(path);
    if (data.size() < 8 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return std::nullopt;
    Picture p;
    std::string idat;
    for (std::size_t at = 8; at + 8 <= data.size();) {
        const std::uint32_t length = bigEndian(data, at);
        const std::string type = data.substr(at + 4, 4);
        if (type == "IHDR") {
            p.width = int(bigEndian(data, at + 8));
            p.height = int(bigEndian(data, at + 12));
            if (data[at + 16] != 8 || data[at + 17] != 2 || data[at + 20] != 0)
                return std::nullopt;
        } else if (type == "IDAT") {
            idat += data.substr(at + 8, length);
        }
        at += 12 + length;
    }
    const std::size_t stride = std::size_t(p.width) * 3;
    std::vector<std::uint8_t> raw((stride + 1) * p.height);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef *>(idat.data()),
                   idat.size()) != Z_OK ||
        rawSize != raw.size())
        return std::nullopt;
    p.rgb.resize(stride * p.height);
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t *in = &raw[y * (stride + 1) + 1];
        std::uint8_t *row = &p.rgb[y * stride];
        const std::uint8_t *up = y > 0 ? &p.rgb[(y - 1) * stride] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= 3 ? up[i - 3] : 0;
            int predicted = 0;
            switch (filter) {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: {
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default: break;
            }
            row[i] = std::uint8_t(in[i] + predicted);
        }
    }
    return p;
}

std::optional<Picture> readPpm(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Picture p;
    if (!(in >> magic >> p.width >> p.height >> maxValue) || magic != "P6" || maxValue != 255)
        return std::nullopt;
    in.get();
    p.rgb.resize(std::size_t(p.width) * p.height * 3);
    in.read(reinterpret_cast<char *>(p.rgb.data()), std::streamsize(p.rgb.size()));
    return in ? std::optional(p) : std::nullopt;
}

class RenderCli : public TempDirTest
{
protected:
    RunResult run(const std::vector<std::string> &args)
    {
        std::string command = "cd " + quoted(m_dir.string()) + " && " KONCHOIDA_RENDER_PATH;
        for (const std::string &a : args)
            command += " " + quoted(a);
        command += " >out.txt 2>err.txt </dev/null";
        const int status = std::system(command.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(m_dir / "out.txt");
        r.err = readFile(m_dir / "err.txt");
        fs::remove(m_dir / "out.txt");
        fs::remove(m_dir / "err.txt");
        return r;
    }
    fs::path file(const std::string &name) const { return m_dir / name; }
    bool writtenNothing() const { return fs::is_empty(m_dir); }
};

constexpr std::uint32_t kBlack = 0x000000, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

TEST_F(RenderCli, RecommendedValuesGiveTheFinishedCurveOverTheAxes)
{
    const RunResult r = run({"-o", "c.png", "1000", "1000", "50"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::optional<Picture> p = readPng(file("c.png"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 545);
    EXPECT_EQ(p->height, 593);
    for (auto [x, y] : {std::pair{73, 287}, {272, 191}, {471, 287}})
        EXPECT_EQ(p->at(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(p->at(10, 296), kYellow);
    EXPECT_EQ(p->at(534, 296), kYellow);
    EXPECT_EQ(p->at(535, 296), kWhite);
    EXPECT_EQ(p->at(272, 592), kYellow);
    EXPECT_EQ(p->at(272, 9), kWhite);
}

TEST_F(RenderCli, DefaultOutputAndOtherFormatsHoldTheSamePicture)
{
    ASSERT_EQ(run({"1000", "1000", "50"}).exitCode, 0);
    ASSERT_EQ(run({"-o", "c.ppm", "1000", "1000", "50"}).exitCode, 0);
    ASSERT_EQ(run({"--output=c.BMP", "1000", "1000", "50"}).exitCode, 0);
    const std::optional<Picture> png = readPng(file("konchoida.png"));
    const std::optional<Picture> ppm = readPpm(file("c.ppm"));
    ASSERT_TRUE(png && ppm);
    EXPECT_EQ(png->rgb, ppm->rgb);
    EXPECT_EQ(readFile(file("c.BMP")).substr(0, 2), "BM");
}

struct FailureCase
{
    friend void PrintTo(const FailureCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::vector<std::string> args;
    int exitCode;
    std::string err; // exact stderr, or a part of it when partial
    bool partial;
};

class RenderCliFailure : public RenderCli, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(RenderCliFailure, ReportsAndWritesNothing)
{
    const FailureCase &c = GetParam();
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.partial)
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    else
        EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(writtenNothing());
}

const std::string kEdit1 = std::string(konchoida::kEdit1Message) + "\n";
const std::string kEdit2 = std::string(konchoida::kEdit2Message) + "\n";
const std::string kEdit3 = std::string(konchoida::kEdit3Message) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, RenderCliFailure,
    testing::Values(
        FailureCase{"HugeB", {"1000", "1000", "1e19"}, 3, "Invalid floating point operation.\n",
                    false},
        FailureCase{"InfiniteBound", {"1e5120", "1000", "50"}, 3,
                    "Invalid floating point operation.\n", false},
        FailureCase{"BoundTooLargeForADouble", {"1e400", "1000", "50"}, 3,
                    "Floating point overflow.\n", false},
        FailureCase{"CommaInBound", {"1,5", "1000", "50"}, 2, kEdit1, false},
        FailureCase{"WordForA", {"1000", "abc", "50"}, 2, kEdit2, false},
        FailureCase{"ZeroB", {"1000", "1000", "0"}, 2, kEdit3, false},
        FailureCase{"SecondGraphRejected", {"1000", "1000", "50", "5", "0"}, 2, kEdit3, false},
        FailureCase{"TooManySegments", {"1e7", "1000", "50"}, 4, "--max-segments", true},
        FailureCase{"OwnLimit", {"--max-segments", "1999", "1000", "1000", "50"}, 4,
                    "--max-segments", true},
        FailureCase{"NeverReachesTheBound", {"9007199254740996", "0", "1"}, 4, "--ticks", true},
        FailureCase{"TicksAboveTheLimit", {"--ticks", "200", "--max-segments", "100", "1e6", "1",
                                           "1"},
                    4, "--max-segments", true},
        FailureCase{"NoArguments", {}, 64, "T A B", true},
        FailureCase{"PairIncomplete", {"1000", "1000", "50", "7"}, 64, "T A B", true},
        FailureCase{"UnknownOption", {"--colour", "1000", "1000", "50"}, 64, "--colour", true},
        FailureCase{"UnknownFormat", {"-o", "c.gif", "1000", "1000", "50"}, 64, "c.gif", true},
        FailureCase{"BadTicks", {"--ticks", "-5", "1000", "1000", "50"}, 64, "--ticks", true},
        FailureCase{"MissingValue", {"-o"}, 64, "-o", true},
        FailureCase{"Unwritable", {"-o", "no/such/dir/c.png", "1000", "1000", "50"}, 73,
                    "no/such/dir/c.png", true}),
    [](const testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

TEST_F(RenderCli, OptionsEndAtTheFirstEntrySoNegativeEntriesWork)
{
    EXPECT_EQ(run({"-o", "a.ppm", "1000", "-1000", "50"}).exitCode, 0);
    EXPECT_EQ(run({"-o", "b.ppm", "--", "-5", "1000", "50"}).exitCode, 0);
    const std::optional<Picture> a = readPpm(file("a.ppm"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->at(272, 391), kBlack);
}

TEST_F(RenderCli, TicksStopEachGraphPartWay)
{
    ASSERT_EQ(run({"--ticks", "900", "-o", "half.ppm", "1000", "1000", "50"}).exitCode, 0);
    const std::optional<Picture> p = readPpm(file("half.ppm"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at(73, 287), kBlack);
    EXPECT_EQ(p->at(471, 287), kWhite);
    // Far past 2^53 t never reaches the bound, but a fixed number of ticks is fine.
    EXPECT_EQ(run({"--ticks", "3", "-o", "far.ppm", "9007199254740996", "0", "1"}).exitCode, 0);
}

TEST_F(RenderCli, FurtherPairsAreFurtherGraphsOverTheSamePicture)
{
    ASSERT_EQ(run({"-o", "two.ppm", "1000", "1000", "50", "-1000", "50"}).exitCode, 0);
    const std::optional<Picture> p = readPpm(file("two.ppm"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at(73, 287), kBlack) << "the first curve";
    EXPECT_EQ(p->at(272, 391), kBlack) << "the second curve";
    EXPECT_EQ(p->at(272, 191), kYellow) << "the axes drawn again over the first curve";
}

TEST_F(RenderCli, HelpAndVersionGoToStandardOutput)
{
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("konchoida-render [volby] T A B"), std::string::npos);
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("konchoida-render ", 0), 0u);
    EXPECT_TRUE(writtenNothing());
}

} // namespace
