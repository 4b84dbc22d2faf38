// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tool's --construction and --describe from outside: its files read back by Qt's GIF and
// PNG readers and libwebp's decoder, each frame held to the construction's rule applied to the
// picture that frame shows.
#include "commandscript.h"
#include "construction.h"
#include "curvedescription.h"
#include "headlessplot.h"
#include "rendertool.h"
#include "tempdirtest.h"
#include "webpframes.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using konchoida::test::ToolRun;
using namespace konchoida;

// Runs the render tool in a temporary directory and holds its raster output, pixel for pixel, to
// reference pictures drawn in-process. One space-separated string of entries is split to give both
// the tool's arguments and the input of the reference, so the two sides draw the same curve.
// Decoded files and references are brought to Format_RGB32 before they meet, because QImage's
// equality also compares formats. Vector files are held only to their size and colours, and
// --describe to its text.
std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    // With "1000 -1000 50" the spaces are found at 4 and 10, giving "1000" and "-1000" and leaving
    // from at 11. Two spaces in a row would give an empty part.
    for (std::size_t end; (end = text.find(' ', from)) != std::string::npos; from = end + 1)
        parts.push_back(text.substr(from, end - from));
    // The last part has no space after it. It is added even for an empty text, so the result has
    // at least one element.
    parts.push_back(text.substr(from));
    return parts;
}

QImage imageOf(const RasterCanvas &canvas)
{
    // A QImage built over foreign memory does not own it. The deep copy lets the result outlive
    // the canvas.
    return QImage(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(), canvas.height(),
                  QImage::Format_RGB32)
        .copy();
}

// The picture after `ticks` ticks of the one graph, with the construction where it stands.
QImage expectedPicture(const std::vector<std::string> &entries, std::int64_t ticks)
{
    // Needs at least three entries. The tracker is added before the entries go in, so that it
    // observes the graph from its start.
    test::HeadlessPlot<> plot;
    ConstructionTracker tracker;
    plot.plotter.addObserver(&tracker);
    plot.ok(entries[0], entries[1], entries[2]);
    for (std::int64_t k = 0; k < ticks; ++k)
        plot.plotter.tick();
    RasterCanvas shown = plot.image.canvas();
    // With no figure to draw, the expected picture is the curve alone.
    if (const auto figure = tracker.figure(kPictureWidth, kPictureHeight))
        drawConstruction(shown, *figure);
    return imageOf(shown);
}

// A file that cannot be opened or decoded gives no frames or too few, without an error here; the
// caller has to check the count.
std::vector<QImage> decodeFrames(const std::string &path)
{
    std::vector<QImage> frames;
    if (path.ends_with(".webp")) {
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly))
            for (const QImage &frame : decodeWebpFrames(file.readAll()).frames)
                frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        return frames;
    }
    QImageReader reader(QString::fromStdString(path));
    for (QImage frame; reader.read(&frame);)
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    return frames;
}

// The first of the entries also sets the length of the trace, and format is both the file's
// extension and the choice of decoder.
struct AnimationRow
{
    std::string name;
    std::string entries;
    std::string format;
    // GoogleTest finds this overload by argument-dependent lookup and prints the row's name
    // instead of its raw bytes.
    friend void PrintTo(const AnimationRow &row, std::ostream *os) { *os << row.name; }
};

class ConstructionAnimation : public TempDirTest, public testing::WithParamInterface<AnimationRow>
{
};

// Every frame is the picture at that frame's tick count with the construction over it: the
// rod sweeps with the growth at the animation's own times.
TEST_P(ConstructionAnimation, EachFrameShowsTheRodWhereTheCurveIs)
{
    const AnimationRow &row = GetParam();
    // Qt reads GIF through an optional plugin, so its absence skips the row. WebP frames do not
    // pass through QImageReader and need no such check.
    if (row.format == "gif" && !QImageReader::supportedImageFormats().contains("gif"))
        GTEST_SKIP() << "this Qt cannot read GIF";
    const std::string file = "sweep." + row.format;
    std::vector<std::string> args = {"-q", "--construction", "--animate", file, "--fps", "10",
                                     "--duration", "1.5"};
    const std::vector<std::string> entries = split(row.entries);
    args.insert(args.end(), entries.begin(), entries.end());
    const ToolRun run = test::runRenderTool(m_dir, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<QImage> frames = decodeFrames((m_dir / file).string());
    // 10 frames a second for 1.5 seconds.
    const std::int64_t frameCount = 15;
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(frameCount));
    // Two ticks for each unit of the first entry, rounded up: 1000 gives 2000 ticks, 100 gives
    // 200. ticksShownByFrame spreads them over the 15 frames.
    const auto totalTicks = static_cast<std::int64_t>(std::ceil(2 * std::stod(entries[0])));
    const auto frame = [&](std::int64_t k) { return frames[static_cast<std::size_t>(k)]; };
    for (std::int64_t k = 0; k < frameCount; ++k)
        ASSERT_EQ(frame(k), expectedPicture(entries, ticksShownByFrame(k, frameCount, totalTicks)))
            << "frame " << k;
    // The rod moves: no two frames alike.
    for (std::int64_t k = 1; k < frameCount; ++k)
        EXPECT_NE(frame(k), frame(k - 1)) << "frame " << k;
}

// Test names must be unique, so rows that share entries carry the format in their names.
INSTANTIATE_TEST_SUITE_P(
    Tool, ConstructionAnimation,
    testing::Values(AnimationRow{"LoopThroughThePoleGif", "1000 -1000 50", "gif"},
                    AnimationRow{"LoopThroughThePoleWebp", "1000 -1000 50", "webp"},
                    AnimationRow{"BelowTheAxisGif", "100 500 -20", "gif"},
                    AnimationRow{"FarOffThePictureWebp", "3000 2500 -300", "webp"}),
    [](const testing::TestParamInfo<AnimationRow> &row) { return row.param.name; });

class ConstructionStill : public TempDirTest
{
protected:
    // The options must end with the output's name, since the word just before the entries is
    // returned: three options and three entries make six words, and index 6 - 3 - 1 = 2 is the
    // name. The exit code is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::string written(const std::vector<std::string> &options, const std::string &entries)
    {
        std::vector<std::string> args = options;
        const std::vector<std::string> words = split(entries);
        args.insert(args.end(), words.begin(), words.end());
        const ToolRun run = test::runRenderTool(m_dir, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return args[args.size() - words.size() - 1];
    }
    QByteArray bytes(const std::string &name)
    {
        QFile file(QString::fromStdString((m_dir / name).string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A still shows the construction at the end of the trace; without the option the picture is
// the one it always was.
TEST_F(ConstructionStill, ShowsTheEndPositionAndOnlyWithTheOption)
{
    const std::string entries = "1000 -1000 50";
    written({"-q", "--construction", "-o", "on.png"}, entries);
    written({"-q", "-o", "off.png"}, entries);
    written({"-q", "--ticks", "640", "--construction", "-o", "part.png"}, entries);
    // 2000 ticks is the whole trace for a first entry of 1000, while --ticks 640 stops part.png
    // well before it.
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "on.png").string()))
                  .convertToFormat(QImage::Format_RGB32),
              expectedPicture(split(entries), 2000));
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "part.png").string()))
                  .convertToFormat(QImage::Format_RGB32),
              expectedPicture(split(entries), 640));
    // This reference has no tracker, so any trace of the construction in off.png would make the
    // two differ.
    test::HeadlessPlot<> plot;
    plot.ok("1000", "-1000", "50");
    plot.traceToEnd();
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "off.png").string()))
                  .convertToFormat(QImage::Format_RGB32),
              imageOf(plot.image.canvas()));

    // The vectors hold the construction's lines in its colours, and only with the option.
    for (const std::string format : {"svg", "pdf"}) {
        written({"-q", "--construction", "-o", "on." + format}, entries);
        written({"-q", "-o", "off." + format}, entries);
        EXPECT_GT(bytes("on." + format).size(), bytes("off." + format).size()) << format;
    }
    // SVG is text, so its colours can be searched for directly; the PDF is held only to the size
    // comparison above.
    EXPECT_TRUE(bytes("on.svg").contains("#0000ff"));
    EXPECT_TRUE(bytes("on.svg").contains("#008000"));
    EXPECT_TRUE(bytes("on.svg").contains("#c000c0"));
    EXPECT_FALSE(bytes("off.svg").contains("#0000ff"));
}

// --describe prints each graph's description as the core words it, and writes no file.
TEST_F(ConstructionStill, DescribePrintsEveryGraphAndWritesNothing)
{
    // The first entry is shared and each further pair makes a graph: -1000 with 50, then 1000 with
    // 50.
    const ToolRun run =
        test::runRenderTool(m_dir, {"--describe", "1000", "-1000", "50", "1000", "50"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, describedCurve(1000, -1000, 50) + "\n" + describedCurve(1000, 1000, 50) +
                           "\n");
    // The comparison above takes its wording from describedCurve itself, so these literals pin
    // parts of the text independently of it.
    EXPECT_NE(run.out.find("t = ±998.75"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("asymptota y = 50"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "konchoida.png"));
    // An entry that is not a number ends the run with code 2 and leaves standard output empty,
    // with no partial description.
    const ToolRun rejected = test::runRenderTool(m_dir, {"--describe", "1000", "x", "50"});
    EXPECT_EQ(rejected.exitCode, 2);
    EXPECT_TRUE(rejected.out.empty());
}

} // namespace
