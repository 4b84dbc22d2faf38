// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stillencoders.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace konchoida {

namespace {

constexpr Color kPalette[4] = {clWhite, clBlack, clYellow, clRed};

// The deflate settings of the PNG. On the recommended curve zlib's level 7 packs the rows into
// 1,085 bytes for 4.5 M instructions, level 9 into 982 bytes for 26.5 M, six times as many.
// These reach 1,009 bytes for 5.5 M: lazy matching whose chains stop at 256 steps, in a 2 KiB
// window (fifteen rows, where a curve's pixels repeat) with a hash table small enough to slide
// at that pace. On other pictures, twelve graphs among them, they pack tighter than level 7
// too.
constexpr int kDeflateLevel = 9;
constexpr int kDeflateWindowBits = 11;
constexpr int kDeflateMemLevel = 2;
constexpr int kDeflateGoodLength = 32;
constexpr int kDeflateLazyLength = 64;
constexpr int kDeflateNiceLength = 258;
constexpr int kDeflateChainLength = 256;

// The palette index of a raster word, or -1 for a colour outside the palette.
inline int paletteIndex(std::uint32_t word)
{
    switch (word & 0xFFFFFF) {
    case clWhite:
        return 0;
    case clBlack:
        return 1;
    case clYellow:
        return 2;
    case clRed:
        return 3;
    default:
        return -1;
    }
}

// Packs one raster row into `bits`-bit indices, the leftmost pixel in the high bits of a byte,
// into `out`, which holds zeros. Returns the highest index packed, or -1 for a colour outside
// the palette.
int packRow(const std::uint32_t *row, int width, int bits, unsigned char *out)
{
    const int perByte = 8 / bits;
    constexpr std::uint32_t white = 0xFF000000u | clWhite;
    // Most of a picture is white ground, index 0, which `out` holds already. It is skipped a
    // block of 32 pixels at a time (a whole number of bytes at either depth), tested four
    // pixels at once in the compilers' portable vectors, the loop written out.
    constexpr int block = 32;
    using Words = std::uint32_t __attribute__((vector_size(16)));
    const auto blockIsWhite = [row](int x) {
        const auto differs = [row, x](int k) {
            Words words;
            std::memcpy(&words, row + x + k, sizeof words);
            return words ^ white;
        };
        const Words any = (differs(0) | differs(4)) | (differs(8) | differs(12)) |
                          (differs(16) | differs(20)) | (differs(24) | differs(28));
        std::uint64_t halves[2];
        std::memcpy(halves, &any, sizeof halves);
        return (halves[0] | halves[1]) == 0;
    };
    int highest = 0;
    for (int x = 0; x < width;) {
        if (x + block <= width && blockIsWhite(x)) {
            x += block;
            continue;
        }
        for (const int end = std::min(x + block, width); x < end; x += perByte) {
            if (x + perByte <= width &&
                std::all_of(row + x, row + x + perByte, [](std::uint32_t w) { return w == white; }))
                continue;
            unsigned byte = 0;
            for (int k = 0; k < perByte; ++k) {
                byte <<= bits;
                if (x + k < width) {
                    const int index = paletteIndex(row[x + k]);
                    if (index < 0)
                        return -1;
                    highest = std::max(highest, index);
                    byte |= static_cast<unsigned>(index);
                }
            }
            out[x / perByte] = static_cast<unsigned char>(byte);
        }
    }
    return highest;
}

void append(Bytes &bytes, const void *data, std::size_t size)
{
    const auto *from = static_cast<const std::uint8_t *>(data);
    bytes.insert(bytes.end(), from, from + size);
}

void putBigEndian(Bytes &bytes, std::uint32_t value)
{
    const std::uint8_t b[4] = {std::uint8_t(value >> 24), std::uint8_t(value >> 16),
                               std::uint8_t(value >> 8), std::uint8_t(value)};
    append(bytes, b, 4);
}

void putLittleEndian(Bytes &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// The zlib stream of a PNG's filtered rows.
bool deflatePixels(const std::vector<unsigned char> &raw, Bytes &packed)
{
    z_stream stream{};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, kDeflateWindowBits, kDeflateMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    deflateTune(&stream, kDeflateGoodLength, kDeflateLazyLength, kDeflateNiceLength,
                kDeflateChainLength);
    packed.resize(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<Bytef *>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const bool ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return ok;
}

void putPngChunk(Bytes &bytes, const char *type, const Bytes &data)
{
    putBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = bytes.size();
    append(bytes, type, 4);
    append(bytes, data.data(), data.size());
    const auto *checked = reinterpret_cast<const Bytef *>(bytes.data() + start);
    putBigEndian(bytes, static_cast<std::uint32_t>(
                            crc32(0, checked, static_cast<uInt>(bytes.size() - start))));
}

// The PNG around deflated rows: `type` is the bit depth and colour type; a palette is
// written when one is given.
bool writePng(const RasterCanvas &canvas, const std::vector<unsigned char> &raw, const char *type,
              const Bytes *palette, int density, Bytes &bytes)
{
    Bytes packed;
    if (!deflatePixels(raw, packed))
        return false;

    bytes.clear();
    append(bytes, "\x89PNG\r\n\x1a\n", 8);
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(canvas.width()));
    putBigEndian(header, static_cast<std::uint32_t>(canvas.height()));
    // The depth and type, then deflate, the one filter set, no interlace.
    append(header, type, 2);
    append(header, "\x00\x00\x00", 3);
    putPngChunk(bytes, "IHDR", header);
    if (palette)
        putPngChunk(bytes, "PLTE", *palette);
    Bytes physical;
    putBigEndian(physical, pixelsPerMetre(density));
    putBigEndian(physical, pixelsPerMetre(density));
    physical.push_back(1); // per metre
    putPngChunk(bytes, "pHYs", physical);
    putPngChunk(bytes, "IDAT", packed);
    putPngChunk(bytes, "IEND", {});
    return true;
}

// Eight bits a channel, red, green and blue, each row after its filter type (none).
bool encodeRgbPng(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    const auto width = static_cast<std::size_t>(canvas.width());
    const std::size_t rowBytes = 1 + 3 * width;
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(canvas.height()), 0);
    for (int y = 0; y < canvas.height(); ++y) {
        const std::uint32_t *row = canvas.bits() + static_cast<std::size_t>(y) * width;
        unsigned char *out = raw.data() + rowBytes * static_cast<std::size_t>(y) + 1;
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(row[x] >> 16);
            out[1] = static_cast<unsigned char>(row[x] >> 8);
            out[2] = static_cast<unsigned char>(row[x]);
        }
    }
    return writePng(canvas, raw, "\x08\x02", nullptr, density, bytes);
}

// BITMAPFILEHEADER and BITMAPINFOHEADER of a picture whose rows (bottom up) take `rowBytes`.
void putBmpHeader(Bytes &bytes, const RasterCanvas &canvas, int bitsPerPixel, int colours,
                  std::uint32_t rowBytes, int density)
{
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(canvas.height());
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
    bytes.clear();
    bytes.reserve(offset + imageBytes);
    append(bytes, "BM", 2);
    putLittleEndian(bytes, offset + imageBytes, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, offset, 4);
    putLittleEndian(bytes, 40, 4); // BITMAPINFOHEADER
    putLittleEndian(bytes, static_cast<std::uint32_t>(canvas.width()), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(canvas.height()), 4); // rows bottom up
    putLittleEndian(bytes, 1, 2);                                           // planes
    putLittleEndian(bytes, static_cast<std::uint32_t>(bitsPerPixel), 2);
    putLittleEndian(bytes, 0, 4); // uncompressed
    putLittleEndian(bytes, imageBytes, 4);
    putLittleEndian(bytes, pixelsPerMetre(density), 4);
    putLittleEndian(bytes, pixelsPerMetre(density), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(colours), 4); // colours used
    putLittleEndian(bytes, static_cast<std::uint32_t>(colours), 4); // colours important
}

// Blue, green and red bytes, each row padded to whole four-byte words.
void encodeRgbBmp(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    const auto width = static_cast<std::uint32_t>(canvas.width());
    const std::uint32_t rowBytes = (3 * width + 3) / 4 * 4;
    putBmpHeader(bytes, canvas, 24, 0, rowBytes, density);
    for (int y = canvas.height() - 1; y >= 0; --y) {
        const std::uint32_t *row = canvas.bits() + static_cast<std::size_t>(y) * width;
        for (std::uint32_t x = 0; x < width; ++x)
            putLittleEndian(bytes, row[x] & 0xFFFFFF, 3);
        bytes.resize(bytes.size() + rowBytes - 3 * width, 0);
    }
}

} // namespace

bool encodePalettePng(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    const int width = canvas.width(), height = canvas.height();
    // Each row: the filter type (none, which suits a palette best) and the packed indices.
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) * 2 + 7) / 8;
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(height), 0);
    int highest = 0;
    for (int y = 0; y < height; ++y) {
        const int rowHighest = packRow(canvas.bits() + static_cast<std::size_t>(y) * width, width,
                                       2, raw.data() + rowBytes * y + 1);
        if (rowHighest < 0)
            return false;
        highest = std::max(highest, rowHighest);
    }
    // The palette ends at the last colour the picture uses (red, as a rule, is not).
    Bytes palette;
    for (Color colour : std::span(kPalette).first(static_cast<std::size_t>(highest) + 1)) {
        palette.push_back(std::uint8_t(colour >> 16));
        palette.push_back(std::uint8_t(colour >> 8));
        palette.push_back(std::uint8_t(colour));
    }
    // Two bits a pixel, a palette.
    return writePng(canvas, raw, "\x02\x03", &palette, density, bytes);
}

bool encodePaletteBmp(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    const int width = canvas.width(), height = canvas.height();
    // Two pixels a byte, each row padded to whole four-byte words.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    putBmpHeader(bytes, canvas, 4, 4, rowBytes, density);
    for (Color colour : kPalette)
        putLittleEndian(bytes, colour, 4); // blue, green, red, zero
    const std::size_t pixels = bytes.size();
    bytes.resize(pixels + imageBytes, 0);
    unsigned char *out = bytes.data() + pixels;
    for (int y = height - 1; y >= 0; --y, out += rowBytes)
        if (packRow(canvas.bits() + static_cast<std::size_t>(y) * width, width, 4, out) < 0) {
            bytes.clear();
            return false;
        }
    return true;
}

WriteResult encodePng(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    if (encodePalettePng(canvas, density, bytes) || encodeRgbPng(canvas, density, bytes))
        return {};
    return WriteResult::encoding(EncodingProblem::Library, "zlib");
}

WriteResult encodeBmp(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    if (!encodePaletteBmp(canvas, density, bytes))
        encodeRgbBmp(canvas, density, bytes);
    return {};
}

WriteResult encodePpm(const RasterCanvas &canvas, int /*density*/, Bytes &bytes)
{
    const std::string header =
        "P6\n" + std::to_string(canvas.width()) + ' ' + std::to_string(canvas.height()) + "\n255\n";
    const std::size_t pixels =
        static_cast<std::size_t>(canvas.width()) * static_cast<std::size_t>(canvas.height());
    bytes.assign(header.begin(), header.end());
    bytes.resize(header.size() + 3 * pixels);
    std::uint8_t *out = bytes.data() + header.size();
    for (const std::uint32_t word : std::span(canvas.bits(), pixels)) {
        *out++ = static_cast<std::uint8_t>(word >> 16);
        *out++ = static_cast<std::uint8_t>(word >> 8);
        *out++ = static_cast<std::uint8_t>(word);
    }
    return {};
}

} // namespace konchoida
