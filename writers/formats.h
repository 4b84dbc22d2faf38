// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "formatkind.h"
#include "frameencoder.h"
#include "rastercanvas.h"
#include "writeresult.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace konchoida {

// The encoders of the three kinds. A still states the density of the screen it was drawn for,
// in pixels an inch, where its format has a field for it; an animation (GIF, WebP) has none.
using RasterEncoder = WriteResult (*)(const RasterCanvas &canvas, int density, Bytes &bytes);
using VectorEncoder = WriteResult (*)(const DrawingRecord &record, int density, Bytes &bytes);
using AnimationEncoder = std::unique_ptr<FrameEncoder> (*)(int width, int height);

// One file format the programs write. WebP is two of them: a still picture and an animation.
struct FileFormat
{
    std::string name;                  // lower case, as --format takes it and --help lists it
    std::vector<std::string> suffixes; // lower case, without the dot; the first is the name
    FormatKind kind;
    std::string title;  // as the window names the type: "JPEG"
    bool inSaveDialogs; // whether the window's save dialogs offer it
    // The one encoder of the format's kind.
    struct Writer
    {
        RasterEncoder raster = nullptr;
        VectorEncoder vector = nullptr;
        AnimationEncoder animation = nullptr;
    } writer;
};

// Every format, in the order the help, the messages and the dialogs list them; the first of
// each kind is that kind's default.
const std::vector<FileFormat> &fileFormats();

// The format of that kind that `name` names: its name or any of its suffixes, lower case;
// nullptr when none does.
const FileFormat *findFormat(const std::string &name, FormatKind kind);
// The format of that kind a file name asks for by its suffix, whatever its case; nullptr when
// the suffix is missing or names none.
const FileFormat *formatForPath(const std::string &path, FormatKind kind);
// Whether `name` (lower case) names a format of that kind.
bool isFormat(FormatKind kind, const std::string &name);
// The first format of the kind.
const FileFormat &defaultFormat(FormatKind kind);

// The names of the formats of these kinds, each once, in the table's order: png, bmp, …
std::vector<std::string> formatNames(std::initializer_list<FormatKind> kinds);
// Their suffixes, each once, with `prefix` before each: png, bmp, ppm, jpg, jpeg, …
std::vector<std::string> formatSuffixes(std::initializer_list<FormatKind> kinds,
                                        const std::string &prefix = {});

// The suffix of a file name after its last ".", in lower case; empty when it has none.
std::string fileSuffix(const std::string &path);

} // namespace konchoida
