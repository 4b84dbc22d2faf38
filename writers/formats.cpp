// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formats.h"

#include "gifencoder.h"
#include "pdfencoder.h"
#include "stillencoders.h"
#include "svgencoder.h"
#include "webpanimationencoder.h"

#include <algorithm>

namespace konchoida {

namespace {

// JPEG stays lossy by nature, but at this quality and with full colour resolution the thin
// lines keep their colours.
WriteResult writeJpeg(const RasterCanvas &canvas, int density, Bytes &bytes)
{
    // The table stores plain function pointers of one signature, so this wrapper fixes the
    // quality, an argument that RasterEncoder has no place for.
    return encodeJpeg(canvas, 95, density, bytes);
}

bool contains(std::initializer_list<FormatKind> kinds, FormatKind kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The linear search keeps the order of first appearance, which a sorted set would lose.
void addOnce(std::vector<std::string> &list, const std::string &item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

// A new format is one line here and its encoder; the tool's options, its help and messages,
// the window's dialogs and the documents' test all follow this table.
const std::vector<FileFormat> &fileFormats()
{
    using enum FormatKind;
    // Built on the first call and kept until the program ends, so the pointers and references the
    // lookups below hand out stay valid. Each row sets the one encoder that matches its kind and
    // leaves the other two null; a caller picks the member by kind, so the two must agree. Row
    // order matters too: png, svg and gif are the defaults because they come first of their kinds.
    static const std::vector<FileFormat> formats = {
        {"png", {"png"}, Raster, "PNG", true, {.raster = encodePng}},
        {"bmp", {"bmp"}, Raster, "BMP", true, {.raster = encodeBmp}},
        {"ppm", {"ppm"}, Raster, "PPM", true, {.raster = encodePpm}},
        {"jpg", {"jpg", "jpeg"}, Raster, "JPEG", true, {.raster = writeJpeg}},
        {"webp", {"webp"}, Raster, "WebP", false, {.raster = encodeWebp}},
        {"svg", {"svg"}, Vector, "SVG", true, {.vector = encodeSvg}},
        {"pdf", {"pdf"}, Vector, "PDF", true, {.vector = encodePdf}},
        {"gif", {"gif"}, Animation, "GIF", true, {.animation = newGifEncoder}},
        {"webp", {"webp"}, Animation, "WebP", true, {.animation = newWebpAnimationEncoder}},
    };
    return formats;
}

// Only the suffixes are compared, which finds names as well because each row repeats its name
// there. The kind settles "webp", which has two rows; "jpeg" finds the row named "jpg".
const FileFormat *findFormat(const std::string &name, FormatKind kind)
{
    for (const FileFormat &format : fileFormats())
        if (format.kind == kind && std::find(format.suffixes.begin(), format.suffixes.end(),
                                             name) != format.suffixes.end())
            return &format;
    return nullptr;
}

const FileFormat *formatForPath(const std::string &path, FormatKind kind)
{
    const std::string suffix = fileSuffix(path);
    return suffix.empty() ? nullptr : findFormat(suffix, kind);
}

bool isFormat(FormatKind kind, const std::string &name)
{
    return findFormat(name, kind) != nullptr;
}

const FileFormat &defaultFormat(FormatKind kind)
{
    // Dereferenced without a check, so the table must keep at least one row of each kind.
    return *std::find_if(fileFormats().begin(), fileFormats().end(),
                         [kind](const FileFormat &format) { return format.kind == kind; });
}

// Asked for Raster and Animation, this gives png, bmp, ppm, jpg, webp, gif: the second webp row
// adds nothing.
std::vector<std::string> formatNames(std::initializer_list<FormatKind> kinds)
{
    std::vector<std::string> names;
    for (const FileFormat &format : fileFormats())
        if (contains(kinds, format.kind))
            addOnce(names, format.name);
    return names;
}

std::vector<std::string> formatSuffixes(std::initializer_list<FormatKind> kinds,
                                        const std::string &prefix)
{
    std::vector<std::string> suffixes;
    for (const FileFormat &format : fileFormats())
        if (contains(kinds, format.kind))
            for (const std::string &suffix : format.suffixes)
                addOnce(suffixes, prefix + suffix);
    return suffixes;
}

std::string fileSuffix(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: in "out.d/picture" the dot is at 3 and the
    // slash at 5, so there is no suffix.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    // "picture." gives an empty suffix, and ".png" gives "png".
    std::string suffix = path.substr(dot + 1);
    // Only ASCII letters are folded, so the result does not depend on the locale.
    for (char &c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return suffix;
}

} // namespace konchoida
