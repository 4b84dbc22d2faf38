// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Black-box tests of the tool's vectors and animations: the files it writes are read back by
// decoders of their own (Qt's GIF and WebP readers, librsvg's rsvg-convert, poppler's pdftoppm)
// and compared with the still picture the tool writes for the same arguments.
#include "privatehome.h"
#include "rendertool.h"
#include "tempdirtest.h"
#include "webpframes.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using konchoida::test::ToolRun;

ToolRun runTool(const fs::path &dir, const QStringList &args)
{
    std::vector<std::string> words;
    for (const QString &arg : args)
        words.push_back(arg.toStdString());
    return konchoida::test::runRenderTool(dir, words);
}

// Whether this Qt reads the format back. The arm64 libraries installed beside the native ones
// lack the WebP reader, whose package cannot be installed for two architectures at once.
bool readable(const std::string &format)
{
    return QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(format));
}

// Whether the tests run in the target's emulator, where QProcess cannot start the host's
// pdftoppm, ffprobe or gifsicle.
bool emulated()
{
    return !QStringLiteral(KONCHOIDA_RENDER_EMULATOR).isEmpty();
}

QStringList words(const std::string &text)
{
    return QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts);
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The frames of an animation as its decoder composes them, with their delays.
struct Decoded
{
    std::vector<QImage> frames;
    int totalMs = 0;
};

Decoded decodeWebp(const fs::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    Decoded d;
    if (!file.open(QIODevice::ReadOnly))
        return d;
    const WebpFrames decoded = decodeWebpFrames(file.readAll());
    d.frames = decoded.frames;
    d.totalMs = decoded.endsMs.empty() ? 0 : decoded.endsMs.back();
    return d;
}

Decoded decode(const fs::path &path)
{
    if (path.extension() == ".webp")
        return decodeWebp(path);
    QImageReader reader(QString::fromStdString(path.string()));
    Decoded d;
    for (QImage frame; reader.read(&frame);) {
        d.frames.push_back(rgb(frame));
        d.totalMs += reader.nextImageDelay();
    }
    return d;
}

class ExportTest : public TempDirTest
{
protected:
    QString path(const std::string &name) const
    {
        return QString::fromStdString((m_dir / name).string());
    }
    QImage still(const std::string &entries)
    {
        const ToolRun r = runTool(m_dir, QStringList{"-o", "still.png"} + words(entries));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return rgb(QImage(path("still.png")));
    }
};

struct AnimationCase
{
    std::string name;
    std::string entries;
    std::string format;
};

class AnimationLastFrame : public ExportTest, public testing::WithParamInterface<AnimationCase>
{
};

// Whatever the pace, the animation ends on exactly the still picture.
TEST_P(AnimationLastFrame, EqualsTheStill)
{
    if (!readable(GetParam().format))
        GTEST_SKIP() << "this Qt cannot read " << GetParam().format;
    const QImage expected = still(GetParam().entries);
    const std::string file = "growth." + GetParam().format;
    const ToolRun r =
        runTool(m_dir, QStringList{"--animate", QString::fromStdString(file), "--duration", "1.5"} +
                           words(GetParam().entries));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Decoded d = decode(m_dir / file);
    ASSERT_FALSE(d.frames.empty());
    EXPECT_EQ(d.frames.back(), expected);
    // It starts with the axes alone: no black yet.
    EXPECT_NE(d.frames.front(), expected);
    bool black = false;
    for (int y = 0; y < d.frames.front().height() && !black; ++y)
        for (int x = 0; x < d.frames.front().width() && !black; ++x)
            black = (d.frames.front().pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_FALSE(black);
}

const std::string kRecommended = "1000 1000 50";
const std::string kTwoGraphs = "300 1000 50 -400 -20";
const std::string kNegative = "100 500 -20";

INSTANTIATE_TEST_SUITE_P(Tool, AnimationLastFrame,
                         testing::Values(AnimationCase{"RecommendedGif", kRecommended, "gif"},
                                         AnimationCase{"RecommendedWebp", kRecommended, "webp"},
                                         AnimationCase{"TwoGraphsGif", kTwoGraphs, "gif"},
                                         AnimationCase{"TwoGraphsWebp", kTwoGraphs, "webp"},
                                         AnimationCase{"NegativeBGif", kNegative, "gif"},
                                         AnimationCase{"NegativeBWebp", kNegative, "webp"}),
                         [](const testing::TestParamInfo<AnimationCase> &row) {
                             return row.param.name;
                         });

struct TimingCase
{
    std::string name;
    std::string options;
    int frames; // GIF keeps every frame; WebP merges frames that do not change
    int totalMs;
};

class AnimationTiming : public ExportTest, public testing::WithParamInterface<TimingCase>
{
};

TEST_P(AnimationTiming, FollowsFpsDurationAndHold)
{
    // 100 ticks: one second at the window's pace.
    std::vector<QImage> gifFrames;
    for (const std::string format : {"gif", "webp"}) {
        SCOPED_TRACE(format);
        if (!readable(format))
            continue;
        const std::string file = "timed." + format;
        const ToolRun r = runTool(
            m_dir, words(GetParam().options) +
                       QStringList{"--animate", QString::fromStdString(file), "50", "1000", "50"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Decoded d = decode(m_dir / file);
        std::vector<QImage> frames = d.frames;
        // A WebP of one picture ends on a frame of one unchanged pixel, to stay an animation.
        if (format == "webp" && frames.size() == 2 && frames[0] == frames[1])
            frames.pop_back();
        // A frame that changes nothing only lengthens the one before it.
        EXPECT_LE(int(frames.size()), GetParam().frames);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_NE(frames[i], frames[i - 1]) << "frame " << i << " repeats the one before";
        // Both formats show the same pictures, each decoded by a reader of its own.
        if (format == "gif")
            gifFrames = frames;
        else
            EXPECT_TRUE(frames == gifFrames);
        EXPECT_EQ(d.totalMs, GetParam().totalMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, AnimationTiming,
    testing::Values(TimingCase{"WindowPaceAndDefaults", "", 25, 1000 + 2000},
                    TimingCase{"FpsAndDuration", "--fps 10 --duration 3", 30, 3000 + 2000},
                    TimingCase{"HoldOnly", "--hold 0.5", 25, 1000 + 500},
                    TimingCase{"NoHold", "--fps 20 --duration 0.5 --hold 0", 10, 500},
                    TimingCase{"ZeroDurationIsTheEndAlone", "--duration 0 --hold 1", 1, 1000}),
    [](const testing::TestParamInfo<TimingCase> &row) { return row.param.name; });

// The frames' delays in a GIF or WebP file, in milliseconds, read from the format's own
// headers; `animated` tells whether the file is an animation at all.
std::vector<int> frameDelays(const QByteArray &file, bool *animated)
{
    const auto byte = [&](qsizetype at) {
        return at < file.size() ? static_cast<unsigned char>(file[at]) : 0u;
    };
    const auto little = [&](qsizetype at, int size) {
        unsigned value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | byte(at + i);
        return static_cast<qsizetype>(value);
    };
    std::vector<int> delays;
    *animated = false;
    if (file.startsWith("GIF89a")) {
        *animated = true;
        qsizetype at = 13;
        if (byte(10) & 0x80)
            at += 3 * (qsizetype{2} << (byte(10) & 7));
        const auto skipSubBlocks = [&] {
            while (at < file.size() && byte(at) != 0)
                at += byte(at) + 1;
            ++at;
        };
        while (at < file.size() && byte(at) != 0x3B) {
            if (byte(at) == 0x21) {
                if (byte(at + 1) == 0xF9)
                    delays.push_back(10 * static_cast<int>(little(at + 4, 2)));
                at += 2;
                skipSubBlocks();
            } else if (byte(at) == 0x2C) {
                const unsigned flags = byte(at + 9);
                at += 10;
                if (flags & 0x80)
                    at += 3 * (qsizetype{2} << (flags & 7));
                ++at; // the LZW code size
                skipSubBlocks();
            } else {
                ADD_FAILURE() << "a GIF block of unknown type at " << at;
                break;
            }
        }
    } else if (file.startsWith("RIFF") && file.mid(8, 4) == "WEBP") {
        for (qsizetype at = 12; at + 8 <= file.size();) {
            const QByteArray type = file.mid(at, 4);
            const qsizetype size = little(at + 4, 4);
            if (type == "ANIM")
                *animated = true;
            if (type == "ANMF")
                delays.push_back(static_cast<int>(little(at + 8 + 12, 3)));
            at += 8 + size + (size & 1);
        }
    }
    return delays;
}

struct DelayCase
{
    std::string name;
    std::string options;
    int totalMs; // the growth and the hold
    // A WebP of one frame needs a second to stay an animation, each of at least 20 ms.
    int webpTotalMs = totalMs;
};

class AnimationDelays : public ExportTest, public testing::WithParamInterface<DelayCase>
{
};

// Whatever the frame rate, the animation lasts its growth and its hold to a hundredth of a
// second, and no frame is so short that players would stretch it.
TEST_P(AnimationDelays, AddUpToTheGrowthAndTheHold)
{
    for (const std::string format : {"gif", "webp"}) {
        SCOPED_TRACE(format);
        const std::string name = "delays." + format;
        const ToolRun r = runTool(m_dir, words(GetParam().options) +
                                             QStringList{"--animate", QString::fromStdString(name),
                                                         "1000", "1000", "50"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bool animated = false;
        const std::vector<int> delays = frameDelays(file.readAll(), &animated);
        EXPECT_TRUE(animated) << "even one frame keeps its time as an animation";
        ASSERT_FALSE(delays.empty());
        int total = 0;
        for (const int delay : delays) {
            EXPECT_GE(delay, 20) << "a frame players would stretch";
            total += delay;
        }
        EXPECT_EQ(total, format == "gif" ? GetParam().totalMs : GetParam().webpTotalMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, AnimationDelays,
    testing::Values(
        DelayCase{"HalfAFrameLeftOver", "--fps 25 --duration 0.5 --hold 0", 500},
        DelayCase{"AThirdOfAFrameShort", "--fps 10 --duration 3.33", 3330 + 2000},
        DelayCase{"HundredthsAtFps7", "--fps 7 --duration 1.11 --hold 0.25", 1110 + 250},
        DelayCase{"Fps60", "--fps 60 --duration 1 --hold 0", 1000},
        DelayCase{"Fps100", "--fps 100 --duration 1.23 --hold 0.5", 1230 + 500},
        DelayCase{"WholeFrames", "--fps 20 --duration 2 --hold 1", 2000 + 1000},
        DelayCase{"ZeroDurationIsTheHoldAlone", "--fps 10 --duration 0 --hold 2", 2000},
        DelayCase{"UnderHalfAFrameIsOneFrame", "--fps 1 --duration 0.4 --hold 1.5", 400 + 1500},
        DelayCase{"NoTimeAtAllIsTheLeastFrame", "--fps 100 --duration 0 --hold 0", 20, 40},
        DelayCase{"WindowPace", "--hold 0", 20000}),
    [](const testing::TestParamInfo<DelayCase> &row) { return row.param.name; });

// What another program says of a file: its standard output, empty when it cannot run.
std::string runProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

struct GifPaceCase
{
    std::string name;
    int fps;
    int hold;
};

class GifPace : public ExportTest, public testing::WithParamInterface<GifPaceCase>
{
};

// Players stretch a GIF delay under two hundredths of a second to a tenth, and a delay field
// holds at most 655.35 s; neither may change how long the recommended curve plays.
TEST_P(GifPace, PlaysForTheGrowthAndTheHold)
{
    if (emulated())
        GTEST_SKIP() << "ffprobe and gifsicle cannot be started from the emulator";
    const GifPaceCase &c = GetParam();
    const ToolRun r =
        runTool(m_dir, {"--fps", QString::number(c.fps), "--hold", QString::number(c.hold),
                        "--animate", "paced.gif", "1000", "1000", "50"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QString file = path("paced.gif");
    const double expected = 20.0 + c.hold;

    const std::string probed = runProgram(
        "ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file});
    ASSERT_FALSE(probed.empty()) << "ffprobe from ffmpeg is needed";
    EXPECT_NEAR(std::stod(probed), expected, 0.01) << "ffprobe";

    const std::string info = runProgram("gifsicle", {"--info", file});
    ASSERT_FALSE(info.empty()) << "gifsicle is needed";
    double total = 0, shortest = 1e9;
    int delays = 0;
    for (std::size_t at = info.find("delay "); at != std::string::npos;
         at = info.find("delay ", at + 1)) {
        const double delay = std::stod(info.substr(at + 6));
        total += delay;
        shortest = std::min(shortest, delay);
        ++delays;
    }
    EXPECT_GT(delays, 1);
    EXPECT_NEAR(total, expected, 0.01) << "gifsicle";
    EXPECT_GE(shortest, 0.02) << "a delay players would stretch";
}

INSTANTIATE_TEST_SUITE_P(
    Tool, GifPace,
    testing::Values(GifPaceCase{"Fps10Hold2", 10, 2}, GifPaceCase{"Fps25Hold2", 25, 2},
                    GifPaceCase{"Fps50Hold2", 50, 2}, GifPaceCase{"Fps60Hold2", 60, 2},
                    GifPaceCase{"Fps100Hold2", 100, 2}, GifPaceCase{"Fps10Hold700", 10, 700},
                    GifPaceCase{"Fps25Hold700", 25, 700}, GifPaceCase{"Fps50Hold700", 50, 700},
                    GifPaceCase{"Fps60Hold700", 60, 700}, GifPaceCase{"Fps100Hold700", 100, 700},
                    GifPaceCase{"Fps10Hold3600", 10, 3600}, GifPaceCase{"Fps25Hold3600", 25, 3600},
                    GifPaceCase{"Fps50Hold3600", 50, 3600}, GifPaceCase{"Fps60Hold3600", 60, 3600},
                    GifPaceCase{"Fps100Hold3600", 100, 3600}),
    [](const testing::TestParamInfo<GifPaceCase> &row) { return row.param.name; });

struct RefusalCase
{
    std::string name;
    std::string args;
    int exitCode;
};

class AnimationRefused : public ExportTest, public testing::WithParamInterface<RefusalCase>
{
};

// A refused or failed animation leaves no file and keeps the one that was there.
TEST_P(AnimationRefused, LeavesNothingAndKeepsTheOldFile)
{
    {
        QFile old(path("old.gif"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep me");
    }
    ASSERT_TRUE(QFile(path("plain")).open(QIODevice::WriteOnly));
    const ToolRun r = runTool(m_dir, words(GetParam().args));
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    EXPECT_FALSE(r.err.empty());
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.gif", "plain"}));
    QFile old(path("old.gif"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep me"));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, AnimationRefused,
    testing::Values(
        // The window's pace for 10^8 ticks: refused from the command line, before tracing.
        RefusalCase{"TooManyFramesForAnExistingFile",
                    "--animate old.gif --max-segments 100000000 5e7 1000 50", 64},
        RefusalCase{"FolderThatIsAFile", "--animate plain/new.gif 1000 1000 50", 73},
        RefusalCase{"UnknownSuffix", "--animate old.mp4 1000 1000 50", 64},
        RefusalCase{"StillAndAnimationTogether", "-o x.png --animate old.gif 1000 1000 50", 64},
        RefusalCase{"FpsOutOfRange", "--fps 0 --animate new.gif 1000 1000 50", 64},
        RefusalCase{"DurationNotANumber", "--duration 1e3 --animate new.gif 1000 1000 50", 64},
        RefusalCase{"RejectedEntry", "--animate old.gif 1000 abc 50", 2}),
    [](const testing::TestParamInfo<RefusalCase> &row) { return row.param.name; });

// Pixels of one colour within `reach` of a pixel of that colour in the other picture.
int strayPixels(const QImage &from, const QImage &to, QRgb colour, int reach)
{
    int stray = 0;
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            if ((from.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
                continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < to.width() && ny < to.height() &&
                           (to.pixel(nx, ny) & 0xFFFFFF) == (colour & 0xFFFFFF);
                }
            stray += near ? 0 : 1;
        }
    return stray;
}

int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

// The SVG asks to be drawn without smoothing, so there is no choice of it.
QImage renderSvg(const fs::path &dir, const QString &file, int scale)
{
    QProcess rsvg;
    rsvg.setWorkingDirectory(QString::fromStdString(dir.string()));
    rsvg.start("rsvg-convert", {"-z", QString::number(scale), "-o", "back.png", file});
    rsvg.waitForFinished(60'000);
    EXPECT_EQ(rsvg.exitCode(), 0) << "rsvg-convert from librsvg2-bin is needed";
    return rgb(QImage(QString::fromStdString((dir / "back.png").string())));
}

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return n;
}

QImage renderPdf(const fs::path &dir, const QString &file, int scale, bool smooth)
{
    const QString aa = smooth ? "yes" : "no";
    QProcess pdftoppm;
    pdftoppm.setWorkingDirectory(QString::fromStdString(dir.string()));
    pdftoppm.start("pdftoppm", {"-r", QString::number(96 * scale), "-aa", aa, "-aaVector", aa,
                                "-png", "-singlefile", file, "back"});
    pdftoppm.waitForFinished(60'000);
    EXPECT_EQ(pdftoppm.exitCode(), 0) << "pdftoppm from poppler-utils is needed";
    return rgb(QImage(QString::fromStdString((dir / "back.png").string())));
}

struct VectorCase
{
    std::string name;
    std::string entries;
    std::string format;
    int curves;
};

class VectorPicture : public ExportTest, public testing::WithParamInterface<VectorCase>
{
protected:
    QImage renderBack(int scale, bool smooth)
    {
        const QString file = path("picture." + GetParam().format);
        return GetParam().format == "svg" ? renderSvg(m_dir, file, scale)
                                          : renderPdf(m_dir, file, scale, smooth);
    }
};

TEST_P(VectorPicture, MatchesTheRasterAndIsDrawnAnewWhenEnlarged)
{
    const bool svg = GetParam().format == "svg";
    if (emulated())
        GTEST_SKIP() << "the renderers cannot be started from the emulator";
    const QImage raster = still(GetParam().entries);
    const ToolRun r =
        runTool(m_dir, QStringList{"-o", QString::fromStdString("picture." + GetParam().format)} +
                           words(GetParam().entries));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // At 1:1 without smoothing: the same page; the SVG's pixels are the raster's, the PDF's
    // within one.
    const QImage back = renderBack(1, false);
    ASSERT_EQ(back.size(), raster.size());
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "white ground";
    EXPECT_GT(countColour(raster, 0x000000), 1000);
    if (svg) {
        EXPECT_EQ(differingPixels(back, raster), 0) << "the SVG drawn at its size is the raster";
    } else {
        EXPECT_EQ(strayPixels(raster, back, 0x000000, 1), 0) << "raster pixel far from the vectors";
        EXPECT_EQ(strayPixels(back, raster, 0x000000, 1), 0) << "vector pixel far from the raster";
        // Where a curve runs along an axis, a renderer's wider line may hide more of it than
        // the raster does, so only the curve is held to the pixel.
        EXPECT_GT(countColour(back, 0xFFFF00), 800) << "axes";
    }

    // At 4x the curve is drawn anew, not enlarged: the PDF smoothed, with its edges in shades
    // of grey; the crisp SVG with round ends and joins where the raster has square corners.
    // Either way its dark pixels still follow the raster.
    const QImage big = renderBack(4, true);
    ASSERT_EQ(big.size(), raster.size() * 4);
    std::vector<bool> nearBlack(std::size_t(raster.width() * raster.height()), false);
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if ((raster.pixel(x, y) & 0xFFFFFF) == 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (x + dx >= 0 && y + dy >= 0 && x + dx < raster.width() &&
                            y + dy < raster.height())
                            nearBlack[std::size_t((y + dy) * raster.width() + x + dx)] = true;
    int grey = 0, far = 0, notEnlarged = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            const QRgb p = big.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 40 && qRed(p) < 215)
                ++grey;
            if (qRed(p) < 40 && qBlue(p) < 40 &&
                !nearBlack[std::size_t((y / 4) * raster.width() + x / 4)])
                ++far;
            notEnlarged += (p & 0xFFFFFF) != (raster.pixel(x / 4, y / 4) & 0xFFFFFF) ? 1 : 0;
        }
    if (svg)
        EXPECT_GT(notEnlarged, 500);
    else
        EXPECT_GT(grey, 1000);
    EXPECT_EQ(far, 0);

    if (svg) {
        QFile file(path("picture.svg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_FALSE(text.contains("<image")) << "no embedded raster";
        EXPECT_EQ(text.count("stroke=\"#000000\""), GetParam().curves) << "one path a curve";
        // Whole pixels, so that renderers make it 545 x 593 without a transparent edge.
        EXPECT_TRUE(text.contains(" width=\"545\" height=\"593\" viewBox=\"0 0 545 593\""))
            << text.left(200).toStdString();
        QProcess xmllint;
        xmllint.start("xmllint", {"--noout", path("picture.svg")});
        xmllint.waitForFinished(60'000);
        EXPECT_EQ(xmllint.exitCode(), 0) << "well-formed XML (xmllint from libxml2-utils)\n"
                                         << xmllint.readAllStandardError().toStdString();
    } else {
        // A file that a strict checker takes whole, one page of the picture's size in points.
        QProcess qpdf;
        qpdf.start("qpdf", {"--check", path("picture.pdf")});
        qpdf.waitForFinished(60'000);
        EXPECT_EQ(qpdf.exitCode(), 0) << "qpdf --check (qpdf is needed)\n"
                                      << qpdf.readAllStandardOutput().toStdString();
        QProcess pdfinfo;
        pdfinfo.start("pdfinfo", {path("picture.pdf")});
        pdfinfo.waitForFinished(60'000);
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        EXPECT_EQ(pdfinfo.exitCode(), 0) << "pdfinfo from poppler-utils is needed";
        EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page size: +408.75 x 444.75 pts\n")))
            << info.toStdString();
        EXPECT_TRUE(
            info.contains(QRegularExpression(QString::fromUtf8("Title: +Konchoida Nicomédova\n"))))
            << info.toStdString();
        // No date or other trace of the run: the same command, the same file.
        QFile first(path("picture.pdf"));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        EXPECT_FALSE(bytes.contains("Date"));
        ASSERT_EQ(
            runTool(m_dir, QStringList{"-o", "again.pdf"} + words(GetParam().entries)).exitCode, 0);
        QFile again(path("again.pdf"));
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_TRUE(again.readAll() == bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, VectorPicture,
    testing::Values(VectorCase{"RecommendedSvg", kRecommended, "svg", 1},
                    VectorCase{"RecommendedPdf", kRecommended, "pdf", 1},
                    VectorCase{"TwoGraphsSvg", kTwoGraphs, "svg", 2},
                    // Segments from far off the page, crossing it.
                    VectorCase{"LongLinesFromFarOffSvg", "10 -3000 1", "svg", 1},
                    VectorCase{"TwoGraphsPdf", kTwoGraphs, "pdf", 2},
                    VectorCase{"LongLinesFromFarOffPdf", "10 -3000 1", "pdf", 1}),
    [](const testing::TestParamInfo<VectorCase> &row) { return row.param.name; });

struct StillCase
{
    std::string name;
    std::string format;
    int tolerance;      // largest channel difference from the still; 0: identical
    qint64 maxBytes;    // 0: any size
    bool statesDensity; // the file states 96 pixels an inch
};

class StillFile : public ExportTest, public testing::WithParamInterface<StillCase>
{
};

// Every still format holds the picture the PPM holds (its every pixel as it is), states
// the one resolution of all picture files, and stays small.
TEST_P(StillFile, HoldsThePictureAtOneResolution)
{
    const StillCase &c = GetParam();
    ASSERT_EQ(runTool(m_dir, {"-o", "reference.ppm", "1000", "1000", "50"}).exitCode, 0);
    const QImage reference = rgb(QImage(path("reference.ppm")));
    const std::string name = "still." + c.format;
    const ToolRun r =
        runTool(m_dir, QStringList{"-o", QString::fromStdString(name)} + words(kRecommended));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QImage image;
    if (c.format == "webp") {
        const Decoded d = decode(m_dir / name);
        ASSERT_EQ(d.frames.size(), 1u);
        image = d.frames.front();
    } else {
        image = QImage(path(name));
    }
    ASSERT_EQ(image.size(), reference.size());
    int largest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)),
                                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(largest, c.tolerance);
    // The yellow axes keep their colour, in JPEG too: a pixel of each, away from the curve.
    for (const QPoint at : {QPoint(272, 500), QPoint(30, 296)}) {
        const QRgb p = image.pixel(at);
        EXPECT_EQ(reference.pixel(at) & 0xFFFFFF, 0xFFFF00u);
        EXPECT_NEAR(qRed(p), 255, 8) << at.x() << "," << at.y();
        EXPECT_NEAR(qGreen(p), 255, 8) << at.x() << "," << at.y();
        EXPECT_NEAR(qBlue(p), 0, 8) << at.x() << "," << at.y();
    }
    if (c.statesDensity) {
        // PNG and BMP store dots a metre, JPEG dots an inch.
        EXPECT_EQ(qRound(image.dotsPerMeterX() * 0.0254), 96);
        EXPECT_EQ(qRound(image.dotsPerMeterY() * 0.0254), 96);
    }
    if (c.maxBytes > 0) {
        EXPECT_LE(fs::file_size(m_dir / name), std::uintmax_t(c.maxBytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, StillFile,
                         testing::Values(StillCase{"Png", "png", 0, 1400, true},
                                         StillCase{"Bmp", "bmp", 0, 170'000, true},
                                         StillCase{"Webp", "webp", 0, 0, false},
                                         StillCase{"Jpeg", "jpg", 255, 0, true}),
                         [](const testing::TestParamInfo<StillCase> &row) {
                             return row.param.name;
                         });

} // namespace

int main(int argc, char **argv)
{
    konchoida::test::PrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
