// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace konchoida {
namespace {

namespace fs = std::filesystem;

// A decoded file in one common form, so a single comparison loop serves the three readers below.
// Pixel (x, y) is at index y * width + x.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<Color> pixels; // 0xRRGGBB, top row first
};

// A file that cannot be opened reads as an empty string, which the three readers reject.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cast comes before the widening because plain char may be signed: 0xFF would turn into
// 0xFFFFFFFF and spoil the combined value. An offset past the end throws std::out_of_range, so
// truncated data still fails the test.
std::uint32_t byteAt(const std::string &data, std::size_t at)
{
    return static_cast<unsigned char>(data.at(at));
}

std::uint32_t bigEndian32(const std::string &data, std::size_t at)
{
    return byteAt(data, at) << 24 | byteAt(data, at + 1) << 16 | byteAt(data, at + 2) << 8 |
           byteAt(data, at + 3);
}

// Starts at the last byte, the most significant one, so that it is shifted furthest: the bytes 66
// 00 give 0 first and then 0x66. The result has room for four bytes at most.
std::uint32_t littleEndian(const std::string &data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
        value = value << 8 | byteAt(data, at + static_cast<std::size_t>(k));
    return value;
}

// Serves PNG and PPM, which store red first; readBmp has to reverse the order itself.
Color rgbAt(const std::string &data, std::size_t at)
{
    return byteAt(data, at) << 16 | byteAt(data, at + 1) << 8 | byteAt(data, at + 2);
}

// Checks every chunk's CRC and the chunk order, and inflates the IDAT stream.
std::optional<Picture> readPng(const std::string &data)
{
    if (data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return std::nullopt;
    Picture p;
    std::string idat;
    std::vector<std::string> types;
    // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte CRC, hence the step of 12 +
    // length. An IHDR at 8 with its 13-byte body has its CRC at 29, and the next chunk starts at
    // 33.
    for (std::size_t at = 8; at < data.size();) {
        const std::uint32_t length = bigEndian32(data, at);
        const std::string type = data.substr(at + 4, 4);
        const std::string body = data.substr(at + 8, length);
        // The CRC covers the type and the body but not the length, so these two are joined first.
        const std::string typed = type + body;
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(typed.data()),
                                static_cast<uInt>(typed.size()));
        if (bigEndian32(data, at + 8 + length) != crc)
            return std::nullopt;
        if (type == "IHDR") {
            p.width = static_cast<int>(bigEndian32(body, 0));
            p.height = static_cast<int>(bigEndian32(body, 4));
            // Accepts 8 bits per channel, RGB without alpha and no interlacing. The explicit
            // length 5 keeps the zero bytes, at which a plain C string would end.
            if (body.substr(8) != std::string("\x08\x02\x00\x00\x00", 5))
                return std::nullopt;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the bodies are joined
            // before inflating.
            idat += body;
        }
        types.push_back(type);
        at += 12 + length;
    }
    if (types.size() < 3 || types.front() != "IHDR" || types.back() != "IEND")
        return std::nullopt;

    const std::size_t stride = static_cast<std::size_t>(p.width) * 3 + 1;
    // The spare byte leaves room to notice a stream that is too long. For 5 by 3 pixels a row
    // takes 16 bytes with its filter byte, the buffer 49, and exactly 48 must come out.
    std::string raw(stride * static_cast<std::size_t>(p.height) + 1, '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef *>(raw.data()), &rawSize,
                   reinterpret_cast<const Bytef *>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK ||
        rawSize != raw.size() - 1)
        return std::nullopt;
    for (int y = 0; y < p.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * stride;
        if (raw[row] != 0) // only the filter "none" is decoded here
            return std::nullopt;
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(rgbAt(raw, row + 1 + static_cast<std::size_t>(x) * 3));
    }
    return p;
}

std::optional<Picture> readBmp(const std::string &data)
{
    // The size test stands first so that the header fields are read within the data. What passes
    // is an uncompressed 24-bit picture with a 40-byte info header.
    if (data.size() < 54 || data.compare(0, 2, "BM") != 0 ||
        littleEndian(data, 2, 4) != data.size() || littleEndian(data, 14, 4) != 40 ||
        littleEndian(data, 28, 2) != 24 || littleEndian(data, 30, 4) != 0)
        return std::nullopt;
    Picture p;
    p.width = static_cast<int>(littleEndian(data, 18, 4));
    p.height = static_cast<int>(littleEndian(data, 22, 4)); // positive: bottom row first
    const std::size_t offset = littleEndian(data, 10, 4);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15, and (15 + 3) / 4 * 4 makes
    // 16.
    const std::size_t rowSize = (static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4;
    if (data.size() != offset + rowSize * static_cast<std::size_t>(p.height))
        return std::nullopt;
    for (int y = 0; y < p.height; ++y) {
        // The file starts with the bottom row, so of three rows the top one, y = 0, is stored at
        // index 2.
        const std::size_t row = offset + static_cast<std::size_t>(p.height - 1 - y) * rowSize;
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            p.pixels.push_back(byteAt(data, at + 2) << 16 | byteAt(data, at + 1) << 8 |
                               byteAt(data, at));
        }
    }
    return p;
}

std::optional<Picture> readPpm(const std::string &data)
{
    Picture p;
    int maxValue = 0;
    int headerLength = 0;
    // %n stores the header's length without counting as a conversion, so 3 still means success. It
    // stops right after the last digit, so a first pixel byte that looks like white space is not
    // swallowed. "P6 5 3 255" gives 10, and the pixels start at 11.
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxValue, &headerLength) !=
            3 ||
        maxValue != 255)
        return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(headerLength) + 1; // one white space
    if (data.size() != start + static_cast<std::size_t>(p.width * p.height * 3))
        return std::nullopt;
    for (std::size_t at = start; at < data.size(); at += 3)
        p.pixels.push_back(rgbAt(data, at));
    return p;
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

class ImageFileTest : public TempDirTest
{
protected:
    std::string file(const std::string &name) const { return (m_dir / name).string(); }
};

// Pairs a file name with the reader that must understand the result. The name becomes part of the
// test's name, so it has to be unique and free of spaces and punctuation.
struct FormatCase
{
    const char *name;
    const char *fileName;
    std::optional<Picture> (*read)(const std::string &);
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
    const RasterCanvas canvas = samplePicture();
    const std::string path = file(GetParam().fileName);
    std::string error;
    ASSERT_TRUE(writeImageFile(canvas, path, &error)) << error;

    const std::optional<Picture> picture = GetParam().read(readFile(path));
    ASSERT_TRUE(picture) << "malformed file";
    // The sizes are asserted before the loop, because with another size the index below could run
    // past the pixels.
    ASSERT_EQ(picture->width, canvas.width());
    ASSERT_EQ(picture->height, canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            EXPECT_EQ(picture->pixels[static_cast<std::size_t>(y * canvas.width() + x)],
                      canvas.pixel(x, y))
                << "at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(ImageFile, WrittenFile,
                         testing::Values(FormatCase{"png", "picture.png", readPng},
                                         FormatCase{"bmp", "picture.bmp", readBmp},
                                         FormatCase{"ppm", "picture.ppm", readPpm},
                                         FormatCase{"mixedCaseSuffix", "picture.PnG", readPng}),
                         [](const testing::TestParamInfo<FormatCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(ImageFile, FormatFollowsTheSuffix)
{
    // What counts is the text after the last dot of the last path component, in either case of
    // letters: "x.y.Ppm" is a PPM, while "a.png.gif" and "dir.png/picture" have no known format.
    const struct
    {
        const char *path;
        std::optional<std::string> format;
    } rows[] = {
        {"a.png", "png"},  {"dir/A.BMP", "bmp"}, {"x.y.Ppm", "ppm"},
        {"a.png.gif", {}}, {"png", {}},          {"dir.png/picture", {}},
        {"picture.", {}},  {"picture.pngx", {}}, {"", {}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(imageFormatForPath(row.path), row.format) << row.path;
}

struct FailureCase
{
    const char *name;
    const char *fileName;
    int expectedErrno; // 0: the text names the accepted suffixes instead
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedWrite : public ImageFileTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailedWrite, ReportsWhyAndLeavesNoFile)
{
    const FailureCase &c = GetParam();
    // Both obstacles are set up for each row, though a row meets one at most: a folder where the
    // file should go, and a link to a device on which writing fails with ENOSPC.
    fs::create_directory(m_dir / "taken.ppm");
    fs::create_symlink("/dev/full", m_dir / "full.bmp");
    const std::string path = file(c.fileName);

    std::string error;
    EXPECT_FALSE(writeImageFile(samplePicture(), path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    const std::string reason = c.expectedErrno ? std::strerror(c.expectedErrno) : ".png";
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    // symlink_status looks at the link itself; following it would find /dev/full, which exists
    // whatever the writer did. So the "diskFull" row demands that the link is gone too. The EISDIR
    // row is left out because the folder made above stays.
    if (c.expectedErrno != EISDIR) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
}

INSTANTIATE_TEST_SUITE_P(ImageFile, FailedWrite,
                         testing::Values(FailureCase{"unknownSuffix", "picture.gif", 0},
                                         FailureCase{"noSuffix", "picture", 0},
                                         FailureCase{"missingDirectory", "no/such/a.png", ENOENT},
                                         FailureCase{"directoryInTheWay", "taken.ppm", EISDIR},
                                         FailureCase{"diskFull", "full.bmp", ENOSPC}),
                         [](const testing::TestParamInfo<FailureCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace konchoida
