// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagefile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace konchoida {

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgb
{
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

Rgb pixelAt(const RasterCanvas &canvas, int x, int y)
{
    const std::uint32_t word =
        canvas.bits()[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width()) +
                      static_cast<std::size_t>(x)];
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word)};
}

void putBigEndian32(Bytes &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putLittleEndian(Bytes &out, std::uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

void putChunk(Bytes &out, const char type[4], const std::uint8_t *data, std::size_t size)
{
    putBigEndian32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(4 + size));
    putBigEndian32(out, static_cast<std::uint32_t>(crc));
}

bool encodePng(const RasterCanvas &canvas, Bytes &out, std::string &why)
{
    const int width = canvas.width();
    const int height = canvas.height();

    // Every row starts with filter type 0 (none): the pictures are mostly flat colour and
    // deflate alone keeps them small.
    const std::size_t stride = static_cast<std::size_t>(width) * 3 + 1;
    Bytes raw;
    raw.reserve(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixelAt(canvas, x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }

    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.assign(std::begin(signature), std::end(signature));

    Bytes header;
    putBigEndian32(header, static_cast<std::uint32_t>(width));
    putBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no interlace
    putChunk(out, "IHDR", header.data(), header.size());

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) {
        why = "zlib se nepodařilo spustit";
        return false;
    }
    // zlib counts in 32 bits, so the rows go in by pieces; each buffer of output becomes
    // one IDAT chunk.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    std::uint8_t buffer[1 << 16];
    std::size_t fed = 0;
    int status = Z_OK;
    do {
        if (stream.avail_in == 0 && fed < raw.size()) {
            const std::size_t piece = std::min(raw.size() - fed, kPiece);
            stream.next_in = raw.data() + fed;
            stream.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        status = deflate(&stream, fed == raw.size() ? Z_FINISH : Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (produced > 0)
            putChunk(out, "IDAT", buffer, produced);
    } while (status == Z_OK);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        why = "komprese zlib selhala";
        return false;
    }
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

bool encodeBmp(const RasterCanvas &canvas, Bytes &out, std::string &why)
{
    const int width = canvas.width();
    const int height = canvas.height();
    // Rows are padded to whole 32-bit words.
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = rowSize * static_cast<std::uint64_t>(height);
    constexpr std::uint32_t kHeaderSize = 14 + 40;
    if (imageSize > std::numeric_limits<std::uint32_t>::max() - kHeaderSize) {
        why = "obrázek je pro formát BMP příliš velký";
        return false;
    }

    out.clear();
    out.reserve(kHeaderSize + imageSize);
    out.insert(out.end(), {'B', 'M'});
    putLittleEndian(out, kHeaderSize + static_cast<std::uint32_t>(imageSize), 4);
    putLittleEndian(out, 0, 4); // reserved
    putLittleEndian(out, kHeaderSize, 4);

    putLittleEndian(out, 40, 4); // BITMAPINFOHEADER
    putLittleEndian(out, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(height), 4); // positive: bottom row first
    putLittleEndian(out, 1, 2);                                  // planes
    putLittleEndian(out, 24, 2);                                 // bits per pixel
    putLittleEndian(out, 0, 4);                                  // BI_RGB
    putLittleEndian(out, static_cast<std::uint32_t>(imageSize), 4);
    putLittleEndian(out, 2835, 4); // 72 dpi
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4); // colours used
    putLittleEndian(out, 0, 4); // important colours

    const std::size_t padding =
        static_cast<std::size_t>(rowSize) - static_cast<std::size_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixelAt(canvas, x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.insert(out.end(), padding, 0);
    }
    return true;
}

bool encodePpm(const RasterCanvas &canvas, Bytes &out, std::string &)
{
    const std::string header =
        "P6\n" + std::to_string(canvas.width()) + " " + std::to_string(canvas.height()) + "\n255\n";
    out.assign(header.begin(), header.end());
    out.reserve(out.size() + static_cast<std::size_t>(canvas.width()) * canvas.height() * 3);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb p = pixelAt(canvas, x, y);
            out.insert(out.end(), {p.r, p.g, p.b});
        }
    return true;
}

bool writeBytes(const Bytes &bytes, const std::string &path, std::string &why)
{
    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = "nelze otevřít soubor " + path + " pro zápis: " + std::strerror(errno);
        return false;
    }
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    int writeErrno = errno;
    // Buffered data may only fail to reach the disk when the file is closed.
    const bool closed = std::fclose(file) == 0;
    if (closed && written == bytes.size())
        return true;
    if (writeErrno == 0)
        writeErrno = errno;
    why = "nelze zapsat soubor " + path + ": " +
          (writeErrno != 0 ? std::strerror(writeErrno) : "zápis nebyl dokončen");
    std::remove(path.c_str());
    return false;
}

} // namespace

std::optional<std::string> imageFormatForPath(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string suffix = path.substr(dot + 1);
    for (char &c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (suffix == "png" || suffix == "bmp" || suffix == "ppm")
        return suffix;
    return std::nullopt;
}

bool writeImageFile(const RasterCanvas &canvas, const std::string &path, std::string *error)
{
    std::string why;
    const std::optional<std::string> format = imageFormatForPath(path);
    Bytes bytes;
    bool ok = false;
    if (!format) {
        why = "neznámý formát souboru " + path + " (přípona .png, .bmp nebo .ppm)";
    } else if (canvas.width() <= 0 || canvas.height() <= 0) {
        why = "prázdný obrázek nelze uložit do " + path;
    } else {
        ok = *format == "png"   ? encodePng(canvas, bytes, why)
             : *format == "bmp" ? encodeBmp(canvas, bytes, why)
                                : encodePpm(canvas, bytes, why);
        if (!ok)
            why += ": " + path;
        else
            ok = writeBytes(bytes, path, why);
    }
    if (!ok && error)
        *error = why;
    return ok;
}

} // namespace konchoida
