// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The still encoders over libjpeg and libwebp, apart from the palette ones so that a build that
// needs only PNG, BMP and GIF (the web page's) does without these libraries.

#include "stillencoders.h"

#include <webp/encode.h>

#include <bit>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace konchoida {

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
bool compressJpeg(const RasterCanvas &canvas, int quality, int density, unsigned char **out,
                  unsigned long *size, JpegError &error)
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
    info.X_density = static_cast<UINT16>(density);
    info.Y_density = static_cast<UINT16>(density);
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

WriteResult encodeJpeg(const RasterCanvas &canvas, int quality, int density, Bytes &bytes)
{
    unsigned char *out = nullptr;
    unsigned long size = 0;
    JpegError error{};
    const bool ok = compressJpeg(canvas, quality, density, &out, &size, error);
    if (ok)
        bytes.assign(out, out + size);
    std::free(out);
    if (!ok)
        return WriteResult::encoding(EncodingProblem::Library, error.text);
    return {};
}

WriteResult encodeWebp(const RasterCanvas &canvas, int /*density*/, Bytes &bytes)
{
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        return WriteResult::encoding(EncodingProblem::LibraryVersion);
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
        bytes.assign(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    if (!ok)
        return WriteResult::encoding(EncodingProblem::Library, "WebP", picture.error_code);
    return {};
}

} // namespace konchoida
