// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "density.h"

#include "tempdirtest.h"
#include "writertexts.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <webp/decode.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace konchoida {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path &path, const std::string &data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// Five columns make BMP rows need padding; distinct colours in asymmetric places show up
// any swapped channel or flipped row.
RasterCanvas samplePicture()
{
    RasterCanvas canvas(5, 3);
    const struct
    {
        Rect rect;
        Color color;
    } patches[] = {
        {{0, 0, 2, 1}, clRed},    {{4, 0, 5, 1}, 0x0000FF}, {{2, 1, 3, 2}, 0xABCDEF},
        {{0, 2, 1, 3}, 0x00FF00}, {{3, 2, 5, 3}, 0x123456},
    };
    for (const auto &patch : patches) {
        canvas.setBrushColor(patch.color);
        canvas.fillRect(patch.rect);
    }
    return canvas;
}

// Decodes with Qt's readers, which guess the format from the content, not from the name;
// WebP with libwebp's own decoder, as the program needs no Qt plug-in for it.
QImage decode(QIODevice *device, QByteArray *format)
{
    const QByteArray head = device->peek(12);
    if (head.startsWith("RIFF") && head.mid(8) == "WEBP") {
        *format = "webp";
        const QByteArray bytes = device->readAll();
        int width = 0, height = 0;
        // Bytes in the order red, green, blue, alpha, as Qt's RGBA8888 has them on any processor.
        std::uint8_t *pixels =
            WebPDecodeRGBA(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()), &width, &height);
        if (!pixels)
            return {};
        const QImage image = QImage(pixels, width, height, width * 4, QImage::Format_RGBA8888)
                                 .convertToFormat(QImage::Format_RGB32);
        WebPFree(pixels);
        return image;
    }
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    *format = reader.format();
    const QImage image = reader.read();
    return image.convertToFormat(QImage::Format_RGB32);
}

// How far the decoded picture strays from the canvas, as the largest channel difference.
int largestDifference(const QImage &image, const RasterCanvas &canvas)
{
    int largest = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const Color want = canvas.pixel(x, y);
            const QRgb got = image.pixel(x, y);
            for (int shift : {16, 8, 0})
                largest = std::max(largest,
                                   std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF)));
        }
    return largest;
}

class ImageFileTest : public TempDirTest
{
protected:
    std::string file(const std::string &name) const { return (m_dir / name).string(); }
    // Everything in the folder but the given names, such as a temporary file left behind.
    std::vector<std::string> strayFiles(std::initializer_list<std::string> expected) const
    {
        std::vector<std::string> stray;
        for (const auto &entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                stray.push_back(name);
        }
        return stray;
    }
};

// The format a name stands for in the table, of whichever kind has it (a test may hand a
// writer a format of another kind); else, for an empty name, the one the file's suffix names.
const FileFormat *formatNamed(const std::string &name, const std::string &path)
{
    if (name.empty())
        return formatForPath(path, FormatKind::Raster);
    for (const FormatKind kind : {FormatKind::Raster, FormatKind::Vector, FormatKind::Animation})
        if (const FileFormat *format = findFormat(name, kind))
            return format;
    return nullptr;
}

struct FormatCase
{
    const char *name;
    const char *fileName;
    const char *format;  // asked for; empty: by the suffix
    const char *written; // what the reader finds in the file
    int tolerance;       // 0: the pixels must be identical
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class WrittenFile : public ImageFileTest, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(WrittenFile, HoldsTheCanvasPixels)
{
    const FormatCase &c = GetParam();
    if (!isFormat(FormatKind::Raster, c.written == std::string("jpeg") ? "jpg" : c.written))
        GTEST_SKIP() << c.written << " cannot be written here";
    const RasterCanvas canvas = samplePicture();
    const FileFormat *asked = formatNamed(c.format, c.fileName);
    ASSERT_TRUE(asked);
    const WriteResult written = writeImageFile(canvas, file(c.fileName), *asked, kLayoutDensity);
    ASSERT_TRUE(written.ok()) << texts::cannotWrite(written);

    QFile in(QString::fromStdString(file(c.fileName)));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray format;
    const QImage image = decode(&in, &format);
    EXPECT_EQ(format.toStdString(), c.written);
    ASSERT_EQ(image.width(), canvas.width());
    ASSERT_EQ(image.height(), canvas.height());
    EXPECT_LE(largestDifference(image, canvas), c.tolerance);
    EXPECT_TRUE(strayFiles({c.fileName}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    ImageFile, WrittenFile,
    testing::Values(FormatCase{"png", "picture.png", "", "png", 0},
                    FormatCase{"bmp", "picture.bmp", "", "bmp", 0},
                    FormatCase{"ppm", "picture.ppm", "", "ppm", 0},
                    FormatCase{"webpIsLossless", "picture.webp", "", "webp", 0},
                    FormatCase{"mixedCaseSuffix", "picture.PnG", "", "png", 0},
                    FormatCase{"formatOverridesTheSuffix", "picture.png", "bmp", "bmp", 0},
                    // JPEG is lossy and shares colour between neighbouring pixels, so for
                    // one-pixel patches only the format and the size are checked.
                    FormatCase{"jpg", "picture.jpg", "", "jpeg", 255},
                    FormatCase{"jpeg", "picture.jpeg", "", "jpeg", 255}),
    [](const testing::TestParamInfo<FormatCase> &row) { return std::string(row.param.name); });

// The canvas encoded in `format`, as the bytes Qt's readers take.
QByteArray encoded(const RasterCanvas &canvas, const std::string &format)
{
    Bytes bytes;
    const WriteResult result =
        encodeImage(canvas, *findFormat(format, FormatKind::Raster), kLayoutDensity, bytes);
    EXPECT_TRUE(result.ok()) << texts::writeFailureReason(result);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

TEST(ImageFile, RefusesWhatCannotBeEncoded)
{
    Bytes bytes;
    // A format of another kind is none of the pictures'.
    const WriteResult unknown = encodeImage(
        samplePicture(), *findFormat("gif", FormatKind::Animation), kLayoutDensity, bytes);
    EXPECT_EQ(unknown.failure(), WriteFailure::UnknownFormat);
    EXPECT_EQ(texts::writeFailureReason(unknown), "neznámý formát obrázku „gif“");
    const WriteResult empty =
        encodeImage(RasterCanvas(0, 3), defaultFormat(FormatKind::Raster), kLayoutDensity, bytes);
    EXPECT_EQ(empty.failure(), WriteFailure::Encoding);
    EXPECT_EQ(empty.problem(), EncodingProblem::EmptyPicture);
}

// A density beyond the layout's range counts as the nearest in it, as the layout counts it: no
// page of no size or of infinite size, no density a JPEG's 16 bits cannot hold.
TEST(ImageFile, ADensityBeyondTheRangeCountsAsTheNearest)
{
    const struct
    {
        const char *name;
        int density;
        int pixelsPerMetre;
        const char *mediaBox; // of the window's 545 x 593 picture
    } rows[] = {
        {"none", 0, 945, "/MediaBox [0 0 1635 1779]"},
        {"negative", -96, 945, "/MediaBox [0 0 1635 1779]"},
        {"the least", kMinDensity, 945, "/MediaBox [0 0 1635 1779]"},
        {"the most", kMaxDensity, 18898, "/MediaBox [0 0 81.75 88.95]"},
        {"beyond a JPEG's field", 100000, 18898, "/MediaBox [0 0 81.75 88.95]"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (const char *format : {"png", "bmp"}) {
            Bytes bytes;
            ASSERT_TRUE(encodeImage(samplePicture(), *findFormat(format, FormatKind::Raster),
                                    row.density, bytes)
                            .ok());
            const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
            EXPECT_EQ(image.dotsPerMeterX(), row.pixelsPerMetre) << format;
            EXPECT_EQ(image.dotsPerMeterY(), row.pixelsPerMetre) << format;
        }
        DrawingRecord record(545, 593);
        Bytes pdf;
        ASSERT_TRUE(
            encodeVectorPicture(record, *findFormat("pdf", FormatKind::Vector), row.density, pdf)
                .ok());
        EXPECT_NE(std::string(pdf.begin(), pdf.end()).find(row.mediaBox), std::string::npos);
    }
}

// A picture in the program's own four colours, with rows of odd width, so that the packing of
// two and four bits a pixel must pad each row.
RasterCanvas programColours()
{
    RasterCanvas canvas(7, 5);
    canvas.setBrushColor(clYellow);
    canvas.fillRect({0, 2, 7, 3});
    canvas.setBrushColor(clRed);
    canvas.fillRect({6, 0, 7, 1});
    canvas.setPenWidth(2);
    canvas.moveTo(0, 0);
    canvas.lineTo(4, 3);
    return canvas;
}

// The program's colours go into a palette of two (PNG) or four (BMP) bits a pixel; any other
// colour still gives an exact picture, as an 8-bit RGB PNG or a 24-bit BMP.
TEST(ImageFile, ProgramColoursAreWrittenAsAPalette)
{
    const struct
    {
        const char *format;
        RasterCanvas canvas;
        int bitsAt; // the offset of the bits a pixel in the file
        char bits;
    } rows[] = {
        {"png", programColours(), 24, 2},
        {"bmp", programColours(), 28, 4},
        {"png", samplePicture(), 24, 8},
        {"bmp", samplePicture(), 28, 24},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.format) + " " + std::to_string(int(row.bits)));
        QByteArray bytes = encoded(row.canvas, row.format);
        ASSERT_GT(bytes.size(), row.bitsAt);
        EXPECT_EQ(bytes[row.bitsAt], row.bits);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QByteArray format;
        const QImage image = decode(&buffer, &format);
        EXPECT_EQ(format.toStdString(), row.format);
        ASSERT_EQ(image.size(), QSize(row.canvas.width(), row.canvas.height()));
        EXPECT_EQ(largestDifference(image, row.canvas), 0);
    }
}

// The palette's colours in a PNG: its PLTE chunk's length over three, or -1 without one.
int pngPaletteEntries(const QByteArray &png)
{
    const qsizetype at = png.indexOf("PLTE");
    if (at < 4)
        return -1;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(png[i]); };
    return static_cast<int>((byte(at - 2) << 8 | byte(at - 1)) / 3);
}

// A row wider than the packer's blocks of white ground, with pixels on the blocks' edges and
// in the ragged end, so that a pixel skipped with its block or misplaced shows.
TEST(ImageFile, PalettePicturesKeepEveryPixelAndOnlyTheColoursUpToTheLastUsed)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<Vertex, Color>> pixels;
        int pngEntries;
    } rows[] = {
        {"allWhite", {}, 1},
        {"blackAtTheFirstBlocksEnd", {{{31, 0}, clBlack}}, 2},
        {"yellowAtTheSecondBlocksStart", {{{32, 1}, clYellow}, {{68, 2}, clBlack}}, 3},
        {"theCurvesColoursWithoutRed", {{{0, 3}, clBlack}, {{69, 3}, clYellow}}, 3},
        {"redInTheRaggedEnd", {{{66, 2}, clRed}}, 4},
        {"redAloneKeepsTheColoursBeforeIt", {{{64, 0}, clRed}, {{5, 1}, clRed}}, 4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RasterCanvas canvas(70, 4);
        for (const auto &[where, colour] : row.pixels) {
            canvas.setBrushColor(colour);
            canvas.fillRect({where.x, where.y, where.x + 1, where.y + 1});
        }
        for (const char *format : {"png", "bmp"}) {
            SCOPED_TRACE(format);
            QByteArray bytes = encoded(canvas, format);
            if (format == std::string("png")) {
                EXPECT_EQ(pngPaletteEntries(bytes), row.pngEntries);
            }
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            QByteArray decodedFormat;
            const QImage image = decode(&buffer, &decodedFormat);
            ASSERT_EQ(image.size(), QSize(canvas.width(), canvas.height()));
            EXPECT_EQ(largestDifference(image, canvas), 0);
        }
    }
}

// JPEG blurs single pixels, but an 8 × 8 block of one colour comes back close to it: a colour
// handed to the encoder in the wrong byte order (white axes for yellow, blue for black) shows.
TEST(ImageFile, JpegKeepsTheColoursOfFlatBlocks)
{
    constexpr Color colours[] = {clWhite, clBlack, clYellow, clRed, 0x0000FF, 0x123456};
    RasterCanvas canvas(8 * static_cast<int>(std::size(colours)), 8);
    for (int i = 0; i < static_cast<int>(std::size(colours)); ++i) {
        canvas.setBrushColor(colours[i]);
        canvas.fillRect({8 * i, 0, 8 * i + 8, 8});
    }
    QByteArray bytes = encoded(canvas, "jpg");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QByteArray format;
    const QImage image = decode(&buffer, &format);
    ASSERT_EQ(format, "jpeg");
    ASSERT_EQ(image.size(), QSize(canvas.width(), canvas.height()));
    EXPECT_LE(largestDifference(image, canvas), 4);
}

TEST(ImageFile, FormatFollowsTheSuffix)
{
    const struct
    {
        const char *path;
        std::optional<std::string> format;
    } rows[] = {
        {"a.png", "png"},  {"dir/A.BMP", "bmp"}, {"x.y.Ppm", "ppm"}, {"a.JPG", "jpg"},
        {"a.jpeg", "jpg"}, {"a.png.gif", {}},    {"png", {}},        {"dir.png/picture", {}},
        {"picture.", {}},  {"a.pngx", {}},       {"", {}},
    };
    for (const auto &row : rows) {
        const FileFormat *format = formatForPath(row.path, FormatKind::Raster);
        EXPECT_EQ(format ? std::optional(format->name) : std::nullopt, row.format) << row.path;
    }
}

struct FailureCase
{
    const char *name;
    const char *fileName;
    const char *format;
    WriteFailure failure;
    int expectedErrno;
    const char *reason; // as the message words it
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedWrite : public ImageFileTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailedWrite, ReportsWhyAndLeavesEverythingAsItWas)
{
    const FailureCase &c = GetParam();
    fs::create_directory(m_dir / "taken.ppm");
    fs::create_symlink("/dev/full", m_dir / "full.bmp");
    fs::create_symlink("loop.png", m_dir / "loop.png");
    writeFile(m_dir / "keep.png", "the user's own file");
    const std::string path = file(c.fileName);

    const WriteResult result =
        writeImageFile(samplePicture(), path, *formatNamed(c.format, path), kLayoutDensity);
    EXPECT_EQ(result.failure(), c.failure);
    EXPECT_EQ(result.errnum(), c.expectedErrno);
    EXPECT_EQ(result.path(), path);
    EXPECT_EQ(texts::cannotWrite(result),
              "nelze zapsat soubor " + texts::quotedPath(path) + ": " + c.reason);

    EXPECT_TRUE(fs::is_directory(m_dir / "taken.ppm"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "full.bmp"));
    EXPECT_EQ(fs::read_symlink(m_dir / "full.bmp"), "/dev/full");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(readFile(m_dir / "keep.png"), "the user's own file");
    EXPECT_TRUE(strayFiles({"taken.ppm", "full.bmp", "loop.png", "keep.png"}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    ImageFile, FailedWrite,
    testing::Values(FailureCase{"unknownFormat", "keep.png", "gif", WriteFailure::UnknownFormat, 0,
                                "neznámý formát obrázku „gif“"},
                    FailureCase{"missingDirectory", "no/such/a.png", "", WriteFailure::Creating,
                                ENOENT, "složka neexistuje"},
                    FailureCase{"directoryInTheWay", "taken.ppm", "", WriteFailure::Creating,
                                EISDIR, "je to složka"},
                    FailureCase{"symlinkLoop", "loop.png", "", WriteFailure::Creating, ELOOP,
                                "cesta obsahuje smyčku symbolických odkazů"},
                    FailureCase{"linkToAFullDevice", "full.bmp", "", WriteFailure::NoSpace, ENOSPC,
                                "na disku není volné místo"}),
    [](const testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

const FileFormat &kPpm = *findFormat("ppm", FormatKind::Raster);

// Lets files grow to at most `bytes` while it lives: a write beyond fails part-way with EFBIG,
// as on a disk that fills up.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ImageFileTest, AWriteFailingPartWayLeavesTheTargetByteIdentical)
{
    const RasterCanvas canvas(545, 593); // its PPM is far beyond the limit below
    const std::string original(5000, 'k');
    writeFile(m_dir / "keep.ppm", original);
    fs::create_symlink("keep.ppm", m_dir / "link.ppm");

    for (const char *name : {"keep.ppm", "link.ppm", "new.ppm"}) {
        WriteResult result;
        {
            const FileSizeLimit limit(64 * 1024);
            result = writeImageFile(canvas, file(name), kPpm, kLayoutDensity);
        }
        EXPECT_EQ(result.failure(), WriteFailure::Writing) << name;
        EXPECT_EQ(result.errnum(), EFBIG) << name;
    }
    EXPECT_EQ(readFile(m_dir / "keep.ppm"), original);
    EXPECT_EQ(fs::read_symlink(m_dir / "link.ppm"), "keep.ppm");
    EXPECT_TRUE(strayFiles({"keep.ppm", "link.ppm"}).empty());
}

TEST_F(ImageFileTest, ASuccessfulWriteReplacesTheTargetAndKeepsLinks)
{
    const RasterCanvas canvas = samplePicture();
    writeFile(m_dir / "old.ppm", std::string(100000, 'o'));
    fs::permissions(m_dir / "old.ppm", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("old.ppm", m_dir / "link.ppm");

    ASSERT_TRUE(writeImageFile(canvas, file("link.ppm"), kPpm, kLayoutDensity).ok());
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.ppm"));
    EXPECT_EQ(readFile(m_dir / "old.ppm").substr(0, 11), "P6\n5 3\n255\n");
    EXPECT_EQ(fs::file_size(m_dir / "old.ppm"), 11u + 5 * 3 * 3);
    EXPECT_EQ(fs::status(m_dir / "old.ppm").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A new file gets the permissions any new file gets, not those of a private temporary one.
    const mode_t mask = ::umask(027);
    const WriteResult written = writeImageFile(canvas, file("new.ppm"), kPpm, kLayoutDensity);
    ::umask(mask);
    ASSERT_TRUE(written.ok()) << texts::cannotWrite(written);
    EXPECT_EQ(fs::status(m_dir / "new.ppm").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::remove(m_dir / "new.ppm");

    // A link to a file not yet there: the picture goes where it points.
    fs::create_symlink("made.ppm", m_dir / "ahead.ppm");
    ASSERT_TRUE(writeImageFile(canvas, file("ahead.ppm"), kPpm, kLayoutDensity).ok());
    EXPECT_TRUE(fs::is_symlink(m_dir / "ahead.ppm"));
    EXPECT_EQ(fs::file_size(m_dir / "made.ppm"), 11u + 5 * 3 * 3);
    EXPECT_TRUE(strayFiles({"old.ppm", "link.ppm", "ahead.ppm", "made.ppm"}).empty());
}

} // namespace
} // namespace konchoida
