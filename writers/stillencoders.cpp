// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stillencoders.h"

#include <zlib.h>

#include <vector>

namespace konchoida {

namespace {

constexpr Color kPalette[4] = {clWhite, clBlack, clYellow, clRed};

// On the program's pictures level 7 packs within a tenth of level 9's size in a tenth of its
// time.
constexpr int kDeflateLevel = 7;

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

// Packs one raster row into `bits`-bit indices, the leftmost pixel in the high bits of a byte.
bool packRow(const std::uint32_t *row, int width, int bits, unsigned char *out)
{
    const int perByte = 8 / bits;
    constexpr std::uint32_t white = 0xFF000000u | clWhite;
    for (int x = 0; x < width; x += perByte) {
        // Most of a picture is white ground: index 0 throughout.
        if (x + perByte <= width && row[x] == white && row[x + 1] == white &&
            (perByte == 2 || (row[x + 2] == white && row[x + 3] == white))) {
            *out++ = 0;
            continue;
        }
        unsigned byte = 0;
        for (int k = 0; k < perByte; ++k) {
            byte <<= bits;
            if (x + k < width) {
                const int index = paletteIndex(row[x + k]);
                if (index < 0)
                    return false;
                byte |= static_cast<unsigned>(index);
            }
        }
        *out++ = static_cast<unsigned char>(byte);
    }
    return true;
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

} // namespace

bool encodePalettePng(const RasterCanvas &canvas, Bytes &bytes)
{
    const int width = canvas.width(), height = canvas.height();
    // Each row: the filter type (none, which suits a palette best) and the packed indices.
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) * 2 + 7) / 8;
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        if (!packRow(canvas.bits() + static_cast<std::size_t>(y) * width, width, 2,
                     raw.data() + rowBytes * y + 1))
            return false;

    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  kDeflateLevel) != Z_OK)
        return false;

    bytes.clear();
    append(bytes, "\x89PNG\r\n\x1a\n", 8);
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Two bits a pixel, a palette, deflate, the one filter set, no interlace.
    append(header, "\x02\x03\x00\x00\x00", 5);
    putPngChunk(bytes, "IHDR", header);
    Bytes palette;
    for (Color colour : kPalette) {
        palette.push_back(std::uint8_t(colour >> 16));
        palette.push_back(std::uint8_t(colour >> 8));
        palette.push_back(std::uint8_t(colour));
    }
    putPngChunk(bytes, "PLTE", palette);
    Bytes density;
    putBigEndian(density, kPixelsPerMetre);
    putBigEndian(density, kPixelsPerMetre);
    density.push_back(1); // per metre
    putPngChunk(bytes, "pHYs", density);
    packed.resize(packedSize);
    putPngChunk(bytes, "IDAT", packed);
    putPngChunk(bytes, "IEND", {});
    return true;
}

bool encodePaletteBmp(const RasterCanvas &canvas, Bytes &bytes)
{
    const int width = canvas.width(), height = canvas.height();
    // Two pixels a byte, each row padded to whole four-byte words.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    const std::uint32_t offset = 14 + 40 + 4 * 4;
    bytes.clear();
    bytes.reserve(offset + imageBytes);
    append(bytes, "BM", 2);
    putLittleEndian(bytes, offset + imageBytes, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, offset, 4);
    putLittleEndian(bytes, 40, 4); // BITMAPINFOHEADER
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 4); // rows from the bottom up
    putLittleEndian(bytes, 1, 2);                                  // planes
    putLittleEndian(bytes, 4, 2);                                  // bits a pixel
    putLittleEndian(bytes, 0, 4);                                  // uncompressed
    putLittleEndian(bytes, imageBytes, 4);
    putLittleEndian(bytes, kPixelsPerMetre, 4);
    putLittleEndian(bytes, kPixelsPerMetre, 4);
    putLittleEndian(bytes, 4, 4); // colours used
    putLittleEndian(bytes, 4, 4); // colours important
    for (Color colour : kPalette)
        putLittleEndian(bytes, colour, 4); // blue, green, red, zero
    const std::size_t pixels = bytes.size();
    bytes.resize(pixels + imageBytes, 0);
    unsigned char *out = bytes.data() + pixels;
    for (int y = height - 1; y >= 0; --y, out += rowBytes)
        if (!packRow(canvas.bits() + static_cast<std::size_t>(y) * width, width, 4, out)) {
            bytes.clear();
            return false;
        }
    return true;
}

} // namespace konchoida
