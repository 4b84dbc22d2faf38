// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotter.h"

#include "rendertool.h"
#include "tempdirtest.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using RunResult = konchoida::test::ToolRun;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so a
// test that compares two files has to make sure separately that there was something to compare.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A picture read back with Qt's readers from a file the tool wrote, whatever its format.
struct Picture
{
    // Held as Format_RGB32 once readPicture has made it. The comparison below looks at the format
    // as well as the size and the pixels, so pictures from different kinds of file are brought to
    // one format before they meet.
    QImage image;
    // Masks off the top byte, which RGB32 fills with 0xFF: a yellow pixel is 0xFFFFFF00 in the
    // image and 0xFFFF00 here, ready to compare with the colour constants. x and y must lie inside
    // the image.
    std::uint32_t at(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    int width() const { return image.width(); }
    int height() const { return image.height(); }
    bool operator==(const Picture &other) const { return image == other.image; }
};

// Gives no value when the file is missing or does not decode, so the tests assert on the result
// before they look into it.
std::optional<Picture> readPicture(const fs::path &path)
{
    QImageReader reader(QString::fromStdString(path.string()));
    // Picks the reader by the bytes and not by the suffix, so a file is judged by what the tool
    // put into it.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Picture{image.convertToFormat(QImage::Format_RGB32)};
}

// Runs the tool as the user nobody, for the refusals that root never meets.
const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

// Runs the tool on the test's own folder, m_dir. Relative names on the tool's command line and
// paths built by file() meet there: what the tool writes as c.png is found at file("c.png").
class RenderCli : public TempDirTest
{
protected:
    // `stdoutTo` names where standard output goes, `prefix` what runs the tool.
    RunResult run(const std::vector<std::string> &args, const std::string &stdoutTo = {},
                  const std::vector<std::string> &prefix = {})
    {
        // The settings are given by position, so their order has to follow the declaration of the
        // type they fill. The third, false here, is the one runIntoClosedPipe turns on.
        return konchoida::test::runRenderTool(m_dir, args, {stdoutTo, prefix, false, m_tool, {}});
    }
    // Runs the tool with standard output on a pipe nobody reads, SIGPIPE ignored.
    RunResult runIntoClosedPipe(const std::vector<std::string> &args)
    {
        return konchoida::test::runRenderTool(m_dir, args, {{}, {}, true, m_tool, {}});
    }
    fs::path file(const std::string &name) const { return m_dir / name; }
    // True when the folder holds nothing at all, so it notices the default konchoida.png and a
    // leftover temporary file too. A test that put files of its own there has to remove them
    // before it asks.
    bool writtenNothing() const { return fs::is_empty(m_dir); }
    // The copy of the tool to run; empty: the built one.
    std::string m_tool;
};

// Colours as Picture::at returns them, without the top byte.
constexpr std::uint32_t kBlack = 0x000000, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

// The raster is 545 by 593 with its centre at (272, 296), both halves rounded down, and ten units
// to a pixel. Later tests rely on the same figures for T = 1000, a = 1000 and b = 50.
TEST_F(RenderCli, RecommendedValuesGiveTheFinishedCurveOverTheAxes)
{
    const RunResult r = run({"-o", "c.png", "1000", "1000", "50"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::optional<Picture> p = readPicture(file("c.png"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 545);
    EXPECT_EQ(p->height(), 593);
    // The two ends and the vertex. At t = 1000 the curve is at x = t + a*t/sqrt(t^2 + b^2) =
    // 1998.8 and y = b + a*b/sqrt(t^2 + b^2) = 99.9, which is 199 pixels right of the centre and 9
    // above it: (471, 287). At t = -1000 it mirrors to (73, 287), and at t = 0 the height of 1050
    // gives (272, 191).
    for (auto [x, y] : {std::pair{73, 287}, {272, 191}, {471, 287}})
        EXPECT_EQ(p->at(x, y), kBlack) << x << "," << y;
    // The horizontal axis ends at x = 10 and x = 534, which leaves ten white columns on either
    // side, 535 being the first on the right. The vertical one stops short of row 9 at the top but
    // runs down to the last row, 592.
    EXPECT_EQ(p->at(10, 296), kYellow);
    EXPECT_EQ(p->at(534, 296), kYellow);
    EXPECT_EQ(p->at(535, 296), kWhite);
    EXPECT_EQ(p->at(272, 592), kYellow);
    EXPECT_EQ(p->at(272, 9), kWhite);
}

// The window's picture on a denser screen: the raster scaled by the height of the window's
// text, its centre at half of it, the axes 10 pixels in, the curve at 10 units a pixel; at 96
// the file is the one without the option, byte for byte.
TEST_F(RenderCli, DensityGivesTheWindowsPictureAtThatDensity)
{
    ASSERT_EQ(run({"-o", "plain.png", "1000", "1000", "50"}).exitCode, 0);
    ASSERT_EQ(run({"--density", "96", "-o", "d96.png", "1000", "1000", "50"}).exitCode, 0);
    EXPECT_EQ(readFile(file("d96.png")), readFile(file("plain.png")));

    // The sizes do not grow in step with the density, because the text height they follow is a
    // whole number of pixels. At 144 a factor of 1.5 would give a width of 817.5, while 838 by 912
    // is 545 by 593 times 20/13. In the same way 48 fits 7/13 (293.46 and 319.3) and 72 fits 9/13;
    // 192 and 480 are exactly 2 and 5 times the plain size.
    const struct
    {
        int density, width, height;
    } rows[] = {// At 48 and 144 the font comes to 5.5 and 16.5 pixels: halves round up.
                {48, 293, 319}, {72, 377, 411}, {144, 838, 912}, {192, 1090, 1186},
                {480, 2725, 2965}};
    for (const auto &row : rows) {
        const std::string name = "d" + std::to_string(row.density) + ".png";
        const RunResult r =
            run({"--density", std::to_string(row.density), "-o", name, "1000", "1000", "50"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::optional<Picture> p = readPicture(file(name));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width(), row.width) << row.density;
        EXPECT_EQ(p->height(), row.height) << row.density;
        // Rounded down as in the plain picture: a width of 293 puts the centre at 146. The
        // distances measured from here and from the edges are the same in each row, since a denser
        // picture shows more of the plane and not a larger curve.
        const int cx = row.width / 2, cy = row.height / 2;
        EXPECT_EQ(p->at(10, cy), kYellow) << row.density;
        EXPECT_EQ(p->at(9, cy), kWhite) << row.density;
        EXPECT_EQ(p->at(row.width - 11, cy), kYellow) << row.density;
        EXPECT_EQ(p->at(row.width - 10, cy), kWhite) << row.density;
        EXPECT_EQ(p->at(cx, row.height - 1), kYellow) << row.density;
        // The curve's vertex, (0, b + a) = (0, 1050), 105 pixels above the centre.
        EXPECT_EQ(p->at(cx, cy - 105), kBlack) << row.density;
    }
}

// PNG and PPM both keep pixels exactly, so the two pictures can be compared whole. The first run
// names no output and lands in konchoida.png. The third covers the --output= form and a suffix in
// capitals, and is recognised by the letters BM that begin a BMP file.
TEST_F(RenderCli, DefaultOutputAndOtherFormatsHoldTheSamePicture)
{
    ASSERT_EQ(run({"1000", "1000", "50"}).exitCode, 0);
    ASSERT_EQ(run({"-o", "c.ppm", "1000", "1000", "50"}).exitCode, 0);
    ASSERT_EQ(run({"--output=c.BMP", "1000", "1000", "50"}).exitCode, 0);
    const std::optional<Picture> png = readPicture(file("konchoida.png"));
    const std::optional<Picture> ppm = readPicture(file("c.ppm"));
    ASSERT_TRUE(png && ppm);
    EXPECT_EQ(*png, *ppm);
    EXPECT_EQ(readFile(file("c.BMP")).substr(0, 2), "BM");
}

// A copy of the tool made alone, in a folder of its own, still writes every format, byte for
// byte as the built tool does: each writer is linked into it, none is looked for beside it.
TEST_F(RenderCli, ACopyMadeAloneWritesEveryFormatAsTheBuiltTool)
{
    const fs::path lone = file("lone");
    fs::create_directories(lone / "bin");
    fs::copy_file(konchoida::test::renderToolFile(), lone / "bin/konchoida-render");
    // m_tool is still empty here, which stands for the built tool; the inner loop switches between
    // that and the copy. It need not be put back, because GoogleTest makes a new fixture object
    // for the next test.
    const std::string built = m_tool;
    const struct
    {
        const char *name;
        std::vector<std::string> args;
    } rows[] = {
        {"png", {"-o", "c.png"}},
        {"bmp", {"-o", "c.bmp"}},
        {"ppm", {"-o", "c.ppm"}},
        {"jpeg", {"-o", "c.jpg"}},
        {"webp", {"-o", "c.webp"}},
        {"svg", {"-o", "c.svg"}},
        {"pdf", {"-o", "c.pdf"}},
        {"gif", {"--animate", "c.gif", "--duration", "1"}},
        {"animated webp", {"--animate", "a.webp", "--duration", "1"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes[2];
        for (int k = 0; k < 2; ++k) {
            m_tool = k == 0 ? built : (lone / "bin/konchoida-render").string();
            std::vector<std::string> args = row.args;
            // -q has to come before the entries, since options end at T. With T = 10 a graph takes
            // 20 steps, which keeps the two runs of a row short.
            args.insert(args.end(), {"-q", "10", "10", "1"});
            const RunResult r = run(args);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            // Index 1 is the output name, so a new row must keep the option and its file as its
            // first two arguments.
            bytes[k] = readFile(file(row.args[1]));
            // Without this, a second run that wrote nothing would have its bytes read from the
            // first run's file and would look equal.
            fs::remove(file(row.args[1]));
        }
        // Two missing files would compare equal as well, since readFile gives an empty string for
        // both.
        EXPECT_FALSE(bytes[0].empty());
        // Compared inside EXPECT_TRUE so that a difference does not print two binary files into
        // the log.
        EXPECT_TRUE(bytes[0] == bytes[1]);
    }
}

// One command line that has to fail, with what it must report. The name becomes part of the test's
// name, so it has to be unique among the rows and made of letters and digits.
struct FailureCase
{
    // GoogleTest finds this by argument-dependent lookup and shows the row by its name; otherwise
    // it would print the raw bytes of the object.
    friend void PrintTo(const FailureCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::vector<std::string> args;
    // In the rows below 2 is a rejected entry, 3 an arithmetic error, 4 a graph with too many
    // steps or no end, 64 a wrong command line and 73 a file that cannot be created. Tests further
    // down add 74 for a write that broke off.
    int exitCode;
    std::string err; // exact stderr, or a part of it when partial
    bool partial;
};

// Joins the tool runner and its folder to a row from the table. RenderCli itself stays without a
// parameter, so the TEST_F tests can go on using it.
class RenderCliFailure : public RenderCli, public testing::WithParamInterface<FailureCase>
{
};

// The folder is checked whatever the exit code was, so a failure may leave neither a partial
// output nor the default konchoida.png, even when an earlier graph on the same command line was
// good.
TEST_P(RenderCliFailure, ReportsAndWritesNothing)
{
    const FailureCase &c = GetParam();
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // A partial row matches a piece of the message, which leaves the rest, such as the pointer to
    // the help, free to change. The other rows fix the text to the last newline.
    if (c.partial)
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    else
        EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(writtenNothing());
}

const std::string kPrefix = "konchoida-render: ";

// A graph takes 2*T steps: 12345678 gives 24691356, and T = 1000 gives 2000, one more than
// OwnLimit allows. 9007199254740996 is 2^53 + 4, where doubles lie 2 apart, so adding 1 to t = -T
// rounds back to the same value. In TooManyFrames 2*5e7 equals the limit of 10^8 and does not
// exceed it, so the refusal comes from the number of frames. Rows with several pairs fix which
// graph's error is reported.
INSTANTIATE_TEST_SUITE_P(
    Rows, RenderCliFailure,
    testing::Values(
        FailureCase{"HugeB", {"1000", "1000", "1e19"}, 3,
                    kPrefix + "graf 1: Invalid floating point operation.\n", false},
        FailureCase{"InfiniteBound", {"1e5120", "1000", "50"}, 3,
                    kPrefix + "graf 1: Invalid floating point operation.\n", false},
        // From the exponent 5120 on a text is infinite, zero digits included: accepted, and
        // the first tick fails.
        FailureCase{"ZeroMantissaInfiniteBound", {"0e5120", "1000", "50"}, 3,
                    kPrefix + "graf 1: Invalid floating point operation.\n", false},
        FailureCase{"PointOnlyInfiniteB", {"1000", "1000", ".e5120"}, 3,
                    kPrefix + "graf 1: Invalid floating point operation.\n", false},
        FailureCase{"NegativeZeroInfiniteB", {"--", "1000", "1000", "-0e5120"}, 3,
                    kPrefix + "graf 1: Invalid floating point operation.\n", false},
        FailureCase{"BoundTooLargeForADouble", {"1e400", "1000", "50"}, 3,
                    kPrefix + "graf 1: Floating point overflow.\n", false},
        FailureCase{"SecondGraphFails", {"1000", "1000", "50", "1000", "1e19"}, 3,
                    kPrefix + "graf 2: Invalid floating point operation.\n", false},
        // The first sentence of the window's message, without its advice to press a button.
        FailureCase{"CommaInBound", {"1,5", "1000", "50"}, 2,
                    kPrefix + "graf 1, t: t musí být číslo.\n", false},
        FailureCase{"WordForA", {"1000", "abc", "50"}, 2,
                    kPrefix + "graf 1, a: a musí být celé číslo.\n", false},
        FailureCase{"ZeroB", {"1000", "1000", "0"}, 2,
                    kPrefix + "graf 1, b: b musí být nenulové číslo.\n", false},
        FailureCase{"SecondGraphRejected", {"1000", "1000", "50", "5.5", "50"}, 2,
                    kPrefix + "graf 2, a: a musí být celé číslo.\n", false},
        // Counts are whole numbers, never 2.46914e+07.
        FailureCase{"TooManySegments", {"1.2345678e7", "1000", "50"}, 4,
                    kPrefix + "graf 1: potřeboval by 24691356 kroků, víc než --max-segments "
                              "10000000.\n",
                    false},
        // The densities a picture is made for end where its raster would outgrow any screen.
        FailureCase{"DensityBelowTheRange", {"--density", "23", "1000", "1000", "50"}, 64,
                    "--density chce celé číslo od 24 do 480, ne „23“", true},
        FailureCase{"DensityAboveTheRange", {"--density=481", "1000", "1000", "50"}, 64,
                    "--density chce celé číslo od 24 do 480, ne „481“", true},
        FailureCase{"OwnLimit", {"--max-segments", "1999", "1000", "1000", "50"}, 4,
                    "--max-segments", true},
        FailureCase{"NeverReachesTheBound", {"9007199254740996", "0", "1"}, 4,
                    kPrefix + "graf 1: t nikdy nedosáhne horní hodnoty 9007199254740996; část "
                              "křivky nakreslí volba --ticks N.\n",
                    false},
        FailureCase{"TicksAboveTheLimit", {"--ticks", "200", "--max-segments", "100", "1e6", "1",
                                           "1"},
                    4, "--max-segments", true},
        FailureCase{"NoArguments", {}, 64, "T A B", true},
        FailureCase{"PairIncomplete", {"1000", "1000", "50", "7"}, 64, "T A B", true},
        FailureCase{"UnknownOption", {"--colour", "1000", "1000", "50"}, 64, "--colour", true},
        FailureCase{"UnknownFormat", {"-o", "c.gif", "1000", "1000", "50"}, 64, "c.gif", true},
        FailureCase{"UnknownFormatOption", {"--format", "gif", "1000", "1000", "50"}, 64,
                    "neznámý formát „gif“", true},
        FailureCase{"LateOutput", {"1000", "1000", "50", "-o", "c.png"}, 64,
                    kPrefix + "volba „-o“ stojí za T; volby patří před T\n", true},
        FailureCase{"LateQuiet", {"1000", "-q", "1000", "50"}, 64, "volby patří před T", true},
        FailureCase{"LateLongOption", {"1000", "1000", "50", "--format=bmp"}, 64,
                    "volby patří před T", true},
        FailureCase{"OptionAfterDashDashIsAnEntry", {"--", "1000", "-o", "50"}, 2,
                    kPrefix + "graf 1, a: a musí být celé číslo.\n", false},
        FailureCase{"BadTicks", {"--ticks", "-5", "1000", "1000", "50"}, 64, "--ticks", true},
        FailureCase{"MissingValue", {"-o"}, 64, "-o", true},
        FailureCase{"NoSuchFolder", {"-o", "no/such/dir/c.png", "1000", "1000", "50"}, 73,
                    kPrefix + "nelze zapsat soubor „no/such/dir/c.png“: složka neexistuje\n",
                    false},
        FailureCase{"NewlineInThePathIsShownOnOneLine",
                    {"--animate", "a\nb/c.gif", "1000", "1000", "50"}, 73,
                    kPrefix + "nelze zapsat soubor „a\\nb/c.gif“: složka neexistuje\n", false},
        FailureCase{"NameTooLong", {"-o", std::string(300, 'n') + ".png", "1000", "1000", "50"},
                    73, "“: název je příliš dlouhý\n", true},
        FailureCase{"FpsWithoutAnimate", {"--fps", "50", "1000", "1000", "50"}, 64,
                    kPrefix + "volba --fps platí jen pro animaci; přidejte --animate SOUBOR\n",
                    true},
        FailureCase{"HoldWithoutAnimate", {"--hold=3", "-o", "c.png", "1000", "1000", "50"}, 64,
                    "volba --hold platí jen pro animaci", true},
        FailureCase{"EmptyOutput", {"--output=", "1000", "1000", "50"}, 64,
                    kPrefix + "volba --output chce název souboru, ne prázdný text", true},
        FailureCase{"EmptyAnimation", {"--animate", "", "1000", "1000", "50"}, 64,
                    kPrefix + "volba --animate chce název souboru", true},
        FailureCase{"FpsOutOfRange", {"--animate", "a.gif", "--fps", "-5", "1000", "1000", "50"},
                    64, "volba --fps chce celé číslo od 1 do 100, ne „-5“", true},
        FailureCase{"NegativeTBeforeDashDash", {"-1000", "1000", "50"}, 64,
                    kPrefix + "neznámá volba „-1000“; záporné T napište za --, např. "
                              "konchoida-render -- -1000 A B\n",
                    true},
        // An exponent alone is an entry too.
        FailureCase{"NegativeExponentOnlyBeforeDashDash", {"-e5", "1000", "50"}, 64,
                    kPrefix + "neznámá volba „-e5“; záporné T napište za --, např. "
                              "konchoida-render -- -e5 A B\n",
                    true},
        // Empty values show as „“, not as nothing.
        FailureCase{"EmptyFps", {"--animate", "a.gif", "--fps", "", "1000", "1000", "50"}, 64,
                    kPrefix + "volba --fps chce celé číslo od 1 do 100, ne „“\n"
                              "Nápověda: konchoida-render --help\n",
                    false},
        FailureCase{"EmptyFormat", {"--format", "", "1000", "1000", "50"}, 64,
                    kPrefix + "neznámý formát „“ (umím ", true},
        FailureCase{"UnknownLetterInABundle", {"-qz", "1000", "1000", "50"}, 64,
                    kPrefix + "neznámá volba „-z“\n", true},
        FailureCase{"BundleMissesItsValue", {"-qo"}, 64, kPrefix + "volbě -o chybí hodnota\n",
                    true},
        FailureCase{"SwitchGivenAValue", {"--quiet=yes", "1000", "1000", "50"}, 64,
                    kPrefix + "volba --quiet nemá hodnotu\n", true},
        FailureCase{"BundleAfterT", {"1000", "1000", "50", "-ox.png"}, 64,
                    kPrefix + "volba „-ox.png“ stojí za T", true},
        FailureCase{"ForceAfterT", {"1000", "-f", "50"}, 64, "volba „-f“ stojí za T", true},
        // Every graph's entries are read before any tracing; the report is the one the
        // graphs in turn would give, as the window would show them.
        FailureCase{"LaterGraphRejectedAtOnce", {"500000", "1000", "50", "1000", "0"}, 2,
                    kPrefix + "graf 2, b: b musí být nenulové číslo.\n", false},
        FailureCase{"LaterGraphTooLargeForADouble", {"1000", "1000", "50", "1000", "1e400"}, 3,
                    kPrefix + "graf 2: Floating point overflow.\n", false},
        FailureCase{"ArithmeticErrorOfAnEarlierGraphWins", {"1000", "1000", "1e19", "5.5", "50"},
                    3, kPrefix + "graf 1: Invalid floating point operation.\n", false},
        FailureCase{"EarlierGraphFailsBeforeALaterOneIsRejected",
                    {"1000", "1000", "50", "1000", "1e19", "x", "50"}, 3,
                    kPrefix + "graf 2: Invalid floating point operation.\n", false},
        FailureCase{"TooLongWinsOverALaterRejection", {"1.2345678e7", "1000", "50", "x", "50"}, 4,
                    "--max-segments", true},
        // Known from the command line alone: refused before a single tick of the 10^8.
        FailureCase{"TooManyFrames",
                    {"--max-segments", "100000000", "--animate", "late.gif", "5e7", "1000", "50"},
                    64,
                    kPrefix + "animace by měla 25000000 snímků, víc než 360000; zvolte délku "
                              "růstu volbou --duration (nejvýš 3600 s)\n",
                    false}),
    [](const testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

// After the first entry a minus sign needs no help, as a = -1000 shows. A negative T does, because
// the tool would read it as an option: hence the -- before -5.
TEST_F(RenderCli, OptionsEndAtTheFirstEntrySoNegativeEntriesWork)
{
    EXPECT_EQ(run({"-o", "a.ppm", "1000", "-1000", "50"}).exitCode, 0);
    EXPECT_EQ(run({"-o", "b.ppm", "--", "-5", "1000", "50"}).exitCode, 0);
    EXPECT_EQ(run({"-o", "c.ppm", "1000", "-x10", "50"}).exitCode, 0) << "a = -16 in hex";
    const std::optional<Picture> a = readPicture(file("a.ppm"));
    ASSERT_TRUE(a);
    // With a = -1000 the curve at t = 0 is at y = 50 - 1000 = -950, 95 pixels below the centre
    // row: 296 + 95 = 391.
    EXPECT_EQ(a->at(272, 391), kBlack);
}

// A letter that takes a value uses up the rest of its argument or, if nothing is left, the whole
// next argument, even one that begins with a dash. So -qoz.png is -q followed by -o with the value
// z.png.
TEST_F(RenderCli, ShortOptionsRunTogetherAsGetoptReadsThem)
{
    const struct
    {
        const char *name;
        std::vector<std::string> options;
        const char *written;
    } rows[] = {
        {"value attached", {"-ox.png"}, "x.png"},
        {"switch, then an option and its value", {"-qo", "y.png"}, "y.png"},
        {"switch, then an option with its value attached", {"-qoz.png"}, "z.png"},
        {"switches together", {"-qf", "-o", "w.png"}, "w.png"},
        {"a value that looks like an option", {"-o", "-q.png"}, "-q.png"},
    };
    for (const auto &row : rows) {
        std::vector<std::string> args = row.options;
        args.insert(args.end(), {"1000", "1000", "50"});
        const RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << row.name << ": " << r.err;
        // The file's name shows how the letters were split, since a different reading would write
        // to another name or fail.
        EXPECT_TRUE(fs::exists(file(row.written))) << row.name;
    }
}

// As a compressor does, the tool writes no binary data into a terminal unless forced to.
TEST_F(RenderCli, BinaryOutputToATerminalNeedsForce)
{
    // The test holds the master end and hands the tool the other end by its path. O_NOCTTY keeps
    // the terminal from becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0) << std::strerror(errno);
    // Both calls have to succeed before the other end can be opened through the path from ptsname.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // Copied into a string at once, because ptsname returns a pointer to a buffer that a later
    // call may overwrite.
    const std::string terminal = ::ptsname(master);
    // All the tool wrote: once it has ended, the terminal hands over what is left, then
    // reports that nobody holds its other end (EIO).
    const auto received = [master] {
        // To be called after the run has returned: while the tool still held its end, read would
        // wait instead of failing with EIO. Nothing empties the terminal during a run, so what the
        // tool writes must fit into the terminal's buffer.
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    };
    const std::string refusal = kPrefix +
                                "standardní výstup je terminál, obrázek ani animaci na něj "
                                "nezapíšu; přesměrujte ho do souboru nebo roury, nebo přidejte "
                                "--force\nNápověda: konchoida-render --help\n";
    // The three ways to ask for binary data on standard output: a picture in the default format,
    // an animation, and a picture with its format chosen by option.
    for (const std::vector<std::string> &options :
         {std::vector<std::string>{"-o", "-"}, {"--animate", "-"}, {"--format=bmp", "--output=-"}}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"1000", "1000", "50"});
        const RunResult r = run(args, terminal);
        EXPECT_EQ(r.exitCode, 64) << options[0];
        EXPECT_EQ(r.err, refusal) << options[0];
        // The refusal goes to standard error, so the terminal must have received nothing.
        EXPECT_EQ(received(), "") << options[0];
    }
    const RunResult forced = run({"-f", "-o", "-", "1000", "1000", "50"}, terminal);
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // Looks for the letters of the PNG signature instead of decoding the picture, because a
    // terminal in its default mode turns each newline into a carriage return and a newline, which
    // changes the bytes.
    EXPECT_NE(received().find("PNG"), std::string::npos);
    // Text is fine on a terminal, and a file is not a terminal.
    EXPECT_EQ(run({"--help"}, terminal).exitCode, 0);
    EXPECT_NE(received().find("Použití"), std::string::npos);
    EXPECT_EQ(run({"-o", "c.png", "1000", "1000", "50"}, terminal).exitCode, 0);
    ::close(master);
}

TEST_F(RenderCli, TicksStopEachGraphPartWay)
{
    // t starts at -1000, so 900 ticks bring it to -100. The left end at (73, 287) is drawn by
    // then, while the right end at (471, 287), which belongs to t = 1000, is still white.
    ASSERT_EQ(run({"--ticks", "900", "-o", "half.ppm", "1000", "1000", "50"}).exitCode, 0);
    const std::optional<Picture> p = readPicture(file("half.ppm"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at(73, 287), kBlack);
    EXPECT_EQ(p->at(471, 287), kWhite);
    // Far past 2^53 t never reaches the bound, but a fixed number of ticks is fine.
    EXPECT_EQ(run({"--ticks", "3", "-o", "far.ppm", "9007199254740996", "0", "1"}).exitCode, 0);
}

// The second graph reuses T = 1000 and takes a = -1000 and b = 50 from the extra pair.
TEST_F(RenderCli, FurtherPairsAreFurtherGraphsOverTheSamePicture)
{
    ASSERT_EQ(run({"-o", "two.ppm", "1000", "1000", "50", "-1000", "50"}).exitCode, 0);
    const std::optional<Picture> p = readPicture(file("two.ppm"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at(73, 287), kBlack) << "the first curve";
    EXPECT_EQ(p->at(272, 391), kBlack) << "the second curve";
    // In the picture of a single graph this pixel is black, the vertex lying over the axis. Here
    // the second graph draws its axes after the first curve and its own curve after them, so the
    // first vertex is covered and the second, at (272, 391), is not.
    EXPECT_EQ(p->at(272, 191), kYellow) << "the axes drawn again over the first curve";
}

// The help as it stands, option lines and format lists included, though both are generated
// from tables: a change to it is a change a user sees, and the documents follow it.
TEST_F(RenderCli, HelpIsTheDocumentedOne)
{
    std::ifstream in(KONCHOIDA_HELP_FILE, std::ios::binary);
    // Stops here when the expected text cannot be opened, instead of comparing the help with an
    // empty string.
    ASSERT_TRUE(in) << KONCHOIDA_HELP_FILE;
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(run({"--help"}).out, expected);
}

TEST_F(RenderCli, HelpAndVersionGoToStandardOutput)
{
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("konchoida-render [volby] T A B"), std::string::npos);
    // It ends with two examples, each a command and a line saying what it does.
    const std::string heading = "\nPříklady:\n";
    // Takes the last such heading, so that the lines counted below run from there to the end of
    // the help.
    const std::size_t examples = help.out.rfind(heading);
    ASSERT_NE(examples, std::string::npos);
    std::istringstream lines(help.out.substr(examples + heading.size()));
    std::vector<std::string> tail;
    for (std::string line; std::getline(lines, line);)
        tail.push_back(line);
    // Two examples of two lines each; a blank line at the end would count as a fifth.
    ASSERT_EQ(tail.size(), 4u) << help.out;
    // rfind with position 0 tests the start of the string alone: 0 means that the line begins with
    // this text.
    EXPECT_EQ(tail[0].rfind("  konchoida-render ", 0), 0u);
    EXPECT_EQ(tail[2].rfind("  konchoida-render ", 0), 0u);
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("konchoida-render ", 0), 0u);
    EXPECT_TRUE(writtenNothing());
}

TEST_F(RenderCli, DashWritesThePictureToStandardOutput)
{
    ASSERT_EQ(run({"-o", "c.png", "1000", "1000", "50"}).exitCode, 0);
    // This local hides the fixture's file() for the rest of the test, hence this->file around it.
    const std::optional<Picture> file = readPicture(this->file("c.png"));
    ASSERT_TRUE(file);
    // The picture is in memory by now. Its file has to go, or writtenNothing would be false in
    // each row below.
    fs::remove(this->file("c.png"));

    const struct
    {
        const char *name;
        std::vector<std::string> options;
        const char *format;
    } rows[] = {
        {"png by default", {"-o", "-"}, "png"},
        {"format chosen", {"--format", "PPM", "--output=-"}, "ppm"},
        {"quiet", {"-q", "--format=bmp", "-o", "-"}, "bmp"},
    };
    for (const auto &row : rows) {
        std::vector<std::string> args = row.options;
        args.insert(args.end(), {"1000", "1000", "50"});
        const RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << row.name << r.err;
        EXPECT_EQ(r.err, "") << row.name;
        // Built with an explicit size, because picture data holds zero bytes that would end a C
        // string.
        const QByteArray bytes(r.out.data(), static_cast<qsizetype>(r.out.size()));
        QBuffer buffer;
        buffer.setData(bytes);
        // A buffer has no file name, so the format reported here comes from the bytes themselves.
        // QImageReader opens the buffer for reading on its own.
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format().toStdString(), row.format) << row.name;
        // Converted to RGB32 as readPicture does, so that a difference between the formats' own
        // pixel layouts does not count.
        EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), file->image) << row.name;
        EXPECT_TRUE(writtenNothing()) << row.name;
    }
}

TEST_F(RenderCli, FormatOptionOverridesTheSuffix)
{
    ASSERT_EQ(run({"--format", "bmp", "-o", "c.png", "1000", "1000", "50"}).exitCode, 0);
    EXPECT_EQ(readFile(file("c.png")).substr(0, 2), "BM");
    ASSERT_EQ(run({"-o", "bare", "1000", "1000", "50"}).exitCode, 0);
    // Skips the first byte of the PNG signature, which is not a letter; the three after it spell
    // PNG.
    EXPECT_EQ(readFile(file("bare")).substr(1, 3), "PNG") << "no suffix gives PNG";
}

TEST_F(RenderCli, AFailedWriteLeavesTheUsersFilesAsTheyWere)
{
    // Each write to /dev/full fails with ENOSPC, which gives a full disk without having to fill
    // one.
    fs::create_symlink("/dev/full", file("full.png"));
    const RunResult full = run({"-o", "full.png", "1000", "1000", "50"});
    EXPECT_EQ(full.exitCode, 74) << "a full disk is an I/O error";
    EXPECT_EQ(full.err, kPrefix + "nelze zapsat soubor „full.png“: na disku není volné místo\n");
    // The link itself must survive too: a tool that put a regular file in its place would have
    // changed the user's folder.
    EXPECT_EQ(fs::read_symlink(file("full.png")), "/dev/full");

    // A nearly full file system: the old picture must survive the failed write whole.
    const fs::path small = file("small");
    fs::create_directory(small);
    // Mounting takes privileges the test may lack. The checks above have run by then, and the rest
    // is skipped.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // The sizes make the case. The old file takes 614400 of the 1048576 bytes, and a PPM of 545 *
    // 593 * 3 = 969555 bytes does not fit beside it, though it would fit in its place. Overwriting
    // the old picture directly could therefore succeed, while writing a new file next to it runs
    // out of space.
    const std::string original(600 * 1024, 'k');
    std::ofstream(small / "keep.ppm", std::ios::binary) << original;
    const RunResult r = run({"-o", "small/keep.ppm", "1000", "1000", "50"});
    // The file and the folder are read before the unmount, after which the path would show the
    // empty folder underneath. The expectations come after it, so a failed one cannot leave the
    // file system mounted.
    const std::string kept = readFile(small / "keep.ppm");
    const auto entries = std::distance(fs::directory_iterator(small), fs::directory_iterator());
    ::umount2(small.c_str(), MNT_DETACH);
    EXPECT_EQ(r.exitCode, 74);
    EXPECT_EQ(r.err, kPrefix + "nelze zapsat soubor „small/keep.ppm“: na disku není volné místo\n");
    EXPECT_TRUE(kept == original) << "the old picture was changed";
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// Standard output as a pipe whose reader has gone, SIGPIPE ignored as after `trap '' PIPE`:
// the reader is closed before the tool starts, so every write meets EPIPE.
const char *const kClosedPipe = "closed pipe";

// A standard output that breaks off is a write that broke off, with its cause in Czech,
// whether it carries the help, the version or the picture.
TEST_F(RenderCli, OutputThatCannotBeWrittenFailsLikeAnyWrite)
{
    // Read as shell redirections, &- closes descriptor 1, and the 1</dev/null after it opens the
    // descriptor again for reading only. A write fails with EBADF in both cases, which is why the
    // two rows share one reason.
    const struct
    {
        const char *name;
        std::string stdoutTo;
        const char *reason;
    } rows[] = {
        {"full device", "/dev/full", "na disku není volné místo"},
        {"closed", "&-", "výstup není otevřen pro zápis"},
        {"read-only", "&- 1</dev/null", "výstup není otevřen pro zápis"},
        {"reader gone", kClosedPipe, "příjemce výstupu skončil dřív, než vše přečetl"},
    };
    for (const auto &row : rows)
        for (const std::vector<std::string> &args : {std::vector<std::string>{"--help"},
                                                     {"--version"},
                                                     {"-o", "-", "1000", "1000", "50"}}) {
            SCOPED_TRACE(std::string(row.name) + ", " + args[0]);
            // kClosedPipe is a marker and not a redirection. It is compared by content and picks
            // the runner that prepares the pipe.
            const RunResult r = row.stdoutTo == kClosedPipe ? runIntoClosedPipe(args)
                                                            : run(args, row.stdoutTo);
            // The help and the version are held to this as well: text that could not be delivered
            // must not end in success.
            EXPECT_EQ(r.exitCode, 74);
            EXPECT_EQ(r.err, kPrefix + "nelze zapsat na standardní výstup: " + row.reason + "\n");
        }
    EXPECT_TRUE(writtenNothing());
}

// A signal during the final write, delivered by strace as the tool enters fsync: nothing but
// the old file stays, and the signal ends the tool as it would have.
TEST_F(RenderCli, ASignalDuringTheFinalWriteLeavesNoTemporaryFile)
{
    // The first command shows that strace is installed, the second that this process is allowed to
    // trace, which a container may forbid.
    if (std::system("strace -V >/dev/null 2>&1") != 0 ||
        std::system("strace -qq -o /dev/null true 2>/dev/null") != 0)
        GTEST_SKIP() << "needs strace, allowed to trace";
    for (const char *signal : {"TERM", "INT", "HUP"})
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(signal) + (existing ? ", existing" : ", new"));
            if (existing)
                std::ofstream(file("out.ppm")) << "the old picture";
            // strace sends its own trace to /dev/null, follows fsync alone and injects the signal
            // at that call, when the picture's data has been written but the output is not yet
            // finished.
            const RunResult r = run({"-o", "out.ppm", "1000", "1000", "50"}, {},
                                    {"strace", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                     std::string("inject=fsync:signal=") + signal});
            EXPECT_NE(r.exitCode, 0);
            // Lists the folder instead of testing for one name, so a temporary file shows up
            // whatever it is called.
            std::vector<std::string> names;
            for (const auto &entry : fs::directory_iterator(m_dir))
                names.push_back(entry.path().filename().string());
            // A new output must be absent altogether after the signal, while an existing one must
            // be the single entry left.
            EXPECT_EQ(names, existing ? std::vector<std::string>{"out.ppm"}
                                      : std::vector<std::string>{});
            if (existing) {
                EXPECT_EQ(readFile(file("out.ppm")), "the old picture");
            }
            // The next signal starts with the case of no old file, so the one from this round has
            // to go. Removing a missing file is not an error.
            fs::remove(file("out.ppm"));
        }
}

TEST_F(RenderCli, ARefusedWriteNamesItsCauseInCzech)
{
    const fs::path readOnly = file("rofs");
    fs::create_directory(readOnly);
    // Read-only from the moment it is mounted, so creating the output fails with EROFS even for
    // root, whom permission bits would not stop.
    if (::mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    const RunResult r = run({"-o", "rofs/c.png", "1000", "1000", "50"});
    ::umount2(readOnly.c_str(), MNT_DETACH);
    // 73 says that the output could not be created at all; the full disk above gives 74, for a
    // write that began and broke off.
    EXPECT_EQ(r.exitCode, 73);
    EXPECT_EQ(r.err,
              kPrefix + "nelze zapsat soubor „rofs/c.png“: systém souborů je jen pro čtení\n");

    fs::create_directory(file("taken.png"));
    const RunResult folder = run({"-o", "taken.png", "1000", "1000", "50"});
    EXPECT_EQ(folder.exitCode, 73);
    EXPECT_EQ(folder.err, kPrefix + "nelze zapsat soubor „taken.png“: je to složka\n");

    // The link's target is its own name, resolved in its own folder, so following it fails with
    // ELOOP.
    fs::create_symlink("loop.png", file("loop.png"));
    const RunResult loop = run({"-o", "loop.png", "1000", "1000", "50"});
    EXPECT_EQ(loop.exitCode, 73);
    EXPECT_EQ(loop.err, kPrefix + "nelze zapsat soubor „loop.png“: cesta obsahuje smyčku "
                                  "symbolických odkazů\n");
}

// A folder the user may not write to, holding one file the user may write and one not.
TEST_F(RenderCli, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    // Root is needed to give a file to another user and to switch to that user, and the refusals
    // need the switch because root passes the permission checks.
    if (::geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and setpriv to act as another user";
    const fs::path folder = file("ro");
    fs::create_directory(folder);
    std::ofstream(folder / "mine.png") << "the user's old picture";
    std::ofstream(folder / "theirs.png") << "someone else's picture";
    // 65534 is the user and group that kAsNobody switches to, so this file belongs to the user the
    // tool runs as. theirs.png stays with root.
    ASSERT_EQ(::chown((folder / "mine.png").c_str(), 65534, 65534), 0);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // Taking the owner's write bit from 0755 leaves 0555. The user can enter and list the folder
    // but can neither create, rename nor remove anything in it.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove); // 0555

    // The empty braces leave standard output as in an ordinary run; the prefix is the third
    // argument.
    const RunResult fresh = run({"-o", "ro/new.png", "1000", "1000", "50"}, {}, kAsNobody);
    EXPECT_EQ(fresh.exitCode, 73);
    EXPECT_EQ(fresh.err, kPrefix + "nelze zapsat soubor „ro/new.png“: chybí oprávnění k zápisu\n");
    const RunResult theirs = run({"-o", "ro/theirs.png", "1000", "1000", "50"}, {}, kAsNobody);
    EXPECT_EQ(theirs.exitCode, 73);
    EXPECT_EQ(theirs.err,
              kPrefix + "nelze zapsat soubor „ro/theirs.png“: chybí oprávnění k zápisu\n");
    // The refusal must come before the file is touched: no truncation, no part of a picture.
    EXPECT_EQ(readFile(folder / "theirs.png"), "someone else's picture");

    // No temporary file can be made in this folder, so the file's own write permission has to be
    // enough: the picture goes straight into the existing file.
    const RunResult mine = run({"-o", "ro/mine.png", "1000", "1000", "50"}, {}, kAsNobody);
    EXPECT_EQ(mine.exitCode, 0) << mine.err;
    const std::optional<Picture> p = readPicture(folder / "mine.png");
    ASSERT_TRUE(p) << "not replaced by the picture";
    // The vertex of the curve at t = 0, which shows that the new picture is complete enough to
    // hold the drawing and is not the old text.
    EXPECT_EQ(p->at(272, 191), kBlack);
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared
    // with the list. Neither new.png nor a temporary file may be among them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"mine.png", "theirs.png"}));
    // Gives the folder its mode 0755 back, so that the test does not leave it closed to changes by
    // its owner.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
}

} // namespace
