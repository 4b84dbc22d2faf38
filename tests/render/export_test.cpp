// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Black-box tests of the tool's vectors and animations: the files it writes are read back by
// decoders of their own (Qt's GIF and WebP readers, Qt's SVG renderer, poppler's pdftoppm)
// and compared with the still picture the tool writes for the same arguments.
#include "privatehome.h"
#include "tempdirtest.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>

#include <gtest/gtest.h>
#include <webp/demux.h>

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

struct ToolRun
{
    int exitCode = -1;
    std::string err;
};

// Single-quoted for the shell.
std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ToolRun runTool(const fs::path &dir, const QStringList &args)
{
    const QString emulator = QStringLiteral(KONCHOIDA_RENDER_EMULATOR);
    if (!emulator.isEmpty()) {
        // Under a cross build the tool runs in the target's emulator, and so do these tests:
        // there QProcess cannot fork (qemu-user refuses its clone flags), the shell can.
        const fs::path err = fs::temp_directory_path() /
                             ("konchoida-export-test-" + std::to_string(::getpid()) + ".err");
        std::string command = "cd " + quoted(dir.string()) + " && " + emulator.toStdString() +
                              " " + quoted(KONCHOIDA_RENDER_PATH);
        for (const QString &arg : args)
            command += " " + quoted(arg.toStdString());
        command += " 2>" + quoted(err.string());
        const int status = std::system(command.c_str());
        std::string text;
        QFile file(QString::fromStdString(err.string()));
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll().toStdString();
        fs::remove(err);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
    }
    QProcess tool;
    tool.setWorkingDirectory(QString::fromStdString(dir.string()));
    tool.start(QStringLiteral(KONCHOIDA_RENDER_PATH), args);
    // A tool that never started is a failure, not an exit code of 0.
    if (!tool.waitForStarted())
        return {-1, tool.errorString().toStdString()};
    tool.waitForFinished(120'000);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardError().toStdString()};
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

// WebP through libwebp's own decoder, which composes the frames as the format says; the
// program needs no Qt plug-in for WebP, so neither do its tests.
Decoded decodeWebp(const fs::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    Decoded d;
    if (!file.open(QIODevice::ReadOnly))
        return d;
    const QByteArray bytes = file.readAll();
    const WebPData data{reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA; // bytes as Qt's RGBA8888 has them on any processor
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return d;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    const int width = static_cast<int>(info.canvas_width);
    const int height = static_cast<int>(info.canvas_height);
    std::uint8_t *pixels = nullptr;
    int endMs = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder) &&
           WebPAnimDecoderGetNext(decoder, &pixels, &endMs)) {
        d.frames.push_back(
            rgb(QImage(pixels, width, height, width * 4, QImage::Format_RGBA8888).copy()));
        d.totalMs = info.frame_count > 1 ? endMs : 0;
    }
    WebPAnimDecoderDelete(decoder);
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
        // A frame that changes nothing only lengthens the one before it.
        EXPECT_LE(int(d.frames.size()), GetParam().frames);
        for (std::size_t i = 1; i < d.frames.size(); ++i)
            EXPECT_NE(d.frames[i], d.frames[i - 1]) << "frame " << i << " repeats the one before";
        // Both formats show the same pictures, each decoded by a reader of its own.
        if (format == "gif")
            gifFrames = d.frames;
        else
            EXPECT_TRUE(d.frames == gifFrames);
        if (format == "webp" && d.frames.size() == 1)
            continue; // a WebP of one frame is a still picture, without a delay
        EXPECT_EQ(d.totalMs, GetParam().totalMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, AnimationTiming,
    testing::Values(TimingCase{"WindowPaceAndDefaults", "", 25, 1000 + 2000},
                    TimingCase{"FpsAndDuration", "--fps 10 --duration 3", 30, 3000 + 2000},
                    TimingCase{"HoldOnly", "--hold 0.5", 25, 1000 + 500},
                    TimingCase{"NoHold", "--fps 20 --duration 0.5 --hold 0", 10, 500},
                    TimingCase{"ZeroDurationIsTheEndAlone", "--duration 0 --hold 1", 1, 40 + 1000}),
    [](const testing::TestParamInfo<TimingCase> &row) { return row.param.name; });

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

QImage renderSvg(const QString &file, int scale, bool smooth)
{
    QSvgRenderer svg(file);
    QImage image(545 * scale, 593 * scale, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    svg.render(&painter, QRectF(0, 0, image.width(), image.height()));
    return image;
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
        return GetParam().format == "svg" ? renderSvg(file, scale, smooth)
                                          : renderPdf(m_dir, file, scale, smooth);
    }
};

TEST_P(VectorPicture, MatchesTheRasterAndStaysSmoothWhenEnlarged)
{
    if (GetParam().format == "pdf" && emulated())
        GTEST_SKIP() << "pdftoppm cannot be started from the emulator";
    const QImage raster = still(GetParam().entries);
    const ToolRun r =
        runTool(m_dir, QStringList{"-o", QString::fromStdString("picture." + GetParam().format)} +
                           words(GetParam().entries));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // At 1:1 without smoothing: the same page, the same pixels to within one.
    const QImage back = renderBack(1, false);
    ASSERT_EQ(back.size(), raster.size());
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "white ground";
    EXPECT_GT(countColour(raster, 0x000000), 1000);
    EXPECT_EQ(strayPixels(raster, back, 0x000000, 1), 0) << "raster pixel far from the vectors";
    EXPECT_EQ(strayPixels(back, raster, 0x000000, 1), 0) << "vector pixel far from the raster";
    // The axes are there; where a curve runs along one, a renderer's wider line may hide more
    // of it than the raster does, so only the curve is held to the pixel.
    EXPECT_GT(countColour(back, 0xFFFF00), 800) << "axes";

    // At 4x with smoothing the curve is drawn anew, not enlarged: its edges take shades of
    // grey, and its dark pixels still follow the raster.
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
    int grey = 0, far = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            const QRgb p = big.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 40 && qRed(p) < 215)
                ++grey;
            if (qRed(p) < 40 && qBlue(p) < 40 &&
                !nearBlack[std::size_t((y / 4) * raster.width() + x / 4)])
                ++far;
        }
    EXPECT_GT(grey, 1000);
    EXPECT_EQ(far, 0);

    if (GetParam().format == "svg") {
        QFile svg(path("picture.svg"));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        EXPECT_FALSE(text.contains("<image")) << "no embedded raster";
        EXPECT_EQ(text.count("stroke=\"#000000\""), GetParam().curves) << "one polyline a curve";
        // Whole pixels, so that renderers make it 545 x 593 without a transparent edge.
        EXPECT_TRUE(
            text.contains("<svg width=\"545px\" height=\"593px\"\n viewBox=\"0 0 545 593\""))
            << text.left(200).toStdString();
        EXPECT_EQ(QSvgRenderer(path("picture.svg")).defaultSize(), QSize(545, 593));
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, VectorPicture,
                         testing::Values(VectorCase{"RecommendedSvg", kRecommended, "svg", 1},
                                         VectorCase{"RecommendedPdf", kRecommended, "pdf", 1},
                                         VectorCase{"TwoGraphsSvg", kTwoGraphs, "svg", 2},
                                         VectorCase{"TwoGraphsPdf", kTwoGraphs, "pdf", 2}),
                         [](const testing::TestParamInfo<VectorCase> &row) {
                             return row.param.name;
                         });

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

// Every still format holds the picture the PPM holds (written by Qt's general writer), states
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
