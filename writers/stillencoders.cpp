// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stillencoders.h"

#include "writertexts.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <webp/encode.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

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

void putBigEndian(QByteArray &bytes, std::uint32_t value)
{
    const char b[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(b, 4);
}

void putLittleEndian(QByteArray &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i)));
}

void putPngChunk(QByteArray &bytes, const char *type, const QByteArray &data)
{
    putBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    const qsizetype start = bytes.size();
    bytes.append(type, 4);
    bytes.append(data);
    const auto *checked = reinterpret_cast<const Bytef *>(bytes.constData() + start);
    putBigEndian(bytes, static_cast<std::uint32_t>(
                            crc32(0, checked, static_cast<uInt>(bytes.size() - start))));
}

} // namespace

bool encodePalettePng(const RasterCanvas &canvas, QByteArray &bytes)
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
    bytes.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Two bits a pixel, a palette, deflate, the one filter set, no interlace.
    header.append("\x02\x03\x00\x00\x00", 5);
    putPngChunk(bytes, "IHDR", header);
    QByteArray palette;
    for (Color colour : kPalette) {
        palette.append(char(colour >> 16));
        palette.append(char(colour >> 8));
        palette.append(char(colour));
    }
    putPngChunk(bytes, "PLTE", palette);
    QByteArray density;
    putBigEndian(density, kPixelsPerMetre);
    putBigEndian(density, kPixelsPerMetre);
    density.append('\x01'); // per metre
    putPngChunk(bytes, "pHYs", density);
    putPngChunk(bytes, "IDAT",
                QByteArray(reinterpret_cast<const char *>(packed.data()),
                           static_cast<qsizetype>(packedSize)));
    putPngChunk(bytes, "IEND", {});
    return true;
}

bool encodePaletteBmp(const RasterCanvas &canvas, QByteArray &bytes)
{
    const int width = canvas.width(), height = canvas.height();
    // Two pixels a byte, each row padded to whole four-byte words.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    const std::uint32_t offset = 14 + 40 + 4 * 4;
    bytes.clear();
    bytes.reserve(static_cast<qsizetype>(offset + imageBytes));
    bytes.append("BM", 2);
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
    const qsizetype pixels = bytes.size();
    bytes.resize(pixels + static_cast<qsizetype>(imageBytes), '\0');
    auto *out = reinterpret_cast<unsigned char *>(bytes.data() + pixels);
    for (int y = height - 1; y >= 0; --y, out += rowBytes)
        if (!packRow(canvas.bits() + static_cast<std::size_t>(y) * width, width, 4, out)) {
            bytes.clear();
            return false;
        }
    return true;
}

namespace {

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    auto *error = reinterpret_cast<JpegError *>(info->err);
    (*info->err->format_message)(info, error->text);
    std::longjmp(error->jump, 1);
}

// Kept apart from C++ objects with destructors, which a long jump would skip.
bool compressJpeg(const RasterCanvas &canvas, int quality, unsigned char **out, unsigned long *size,
                  JpegError &error)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(canvas.width());
    info.image_height = static_cast<JDIMENSION>(canvas.height());
    // The raster's 0xFFRRGGBB words lie in memory as blue, green, red and an unused byte on a
    // little-endian processor, the other way round on a big-endian one.
    info.input_components = 4;
    info.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.write_JFIF_header = TRUE;
    info.density_unit = 1; // dots an inch
    info.X_density = kPixelsPerInch;
    info.Y_density = kPixelsPerInch;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t *>(
            canvas.bits() + static_cast<std::size_t>(info.next_scanline) * canvas.width()));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool encodeJpeg(const RasterCanvas &canvas, int quality, QByteArray &bytes, std::string &why)
{
    unsigned char *out = nullptr;
    unsigned long size = 0;
    JpegError error{};
    const bool ok = compressJpeg(canvas, quality, &out, &size, error);
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(out), static_cast<qsizetype>(size));
    else
        why = texts::cannotEncodeJpeg(error.text);
    std::free(out);
    return ok;
}

bool encodeWebp(const RasterCanvas &canvas, QByteArray &bytes, std::string &why)
{
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        why = texts::unexpectedWebpVersion();
        return false;
    }
    // Lossless: the curve keeps its exact pixels.
    config.lossless = 1;
    picture.use_argb = 1;
    picture.width = canvas.width();
    picture.height = canvas.height();
    // The raster's 0xFFRRGGBB words are WebP's ARGB words; opaque, so the encoder leaves them
    // as they are.
    picture.argb = const_cast<std::uint32_t *>(canvas.bits());
    picture.argb_stride = canvas.width();
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool ok = WebPEncode(&config, &picture) != 0;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(writer.mem),
                           static_cast<qsizetype>(writer.size));
    else
        why = texts::cannotEncodeWebp(picture.error_code);
    WebPMemoryWriterClear(&writer);
    return ok;
}

bool encodeQtImage(const RasterCanvas &canvas, const char *format, QByteArray &bytes,
                   std::string &why)
{
    // The raster as Qt sees it, sharing its memory: the words are already 0xFFRRGGBB.
    QImage image(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(), canvas.height(),
                 static_cast<qsizetype>(canvas.width()) * 4, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPixelsPerMetre);
    image.setDotsPerMeterY(kPixelsPerMetre);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        why = texts::cannotEncodePicture(writer.errorString().toStdString());
        return false;
    }
    return true;
}

} // namespace konchoida
