// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "drawingrecord.h"
#include "frameencoder.h"
#include "rastercanvas.h"
#include "writeresult.h"

#include <cstddef>
#include <memory>
#include <string>

namespace konchoida {

// The writers whose libraries (libjpeg, libwebp, giflib, Qt's PDF and image writer) no
// start needs: they live in a module of their own, which the programs load on the first save
// that asks for one of them.
struct SaverFunctions
{
    std::size_t size;    // sizeof(SaverFunctions) as the module was built
    const char *version; // the program's version the module was built with
    WriteResult (*encodeJpeg)(const RasterCanvas &canvas, int quality, Bytes &bytes);
    WriteResult (*encodeWebp)(const RasterCanvas &canvas, Bytes &bytes);
    WriteResult (*encodeQtImage)(const RasterCanvas &canvas, const char *format, Bytes &bytes);
    WriteResult (*encodePdf)(const DrawingRecord &record, Bytes &bytes);
    std::unique_ptr<FrameEncoder> (*newGifEncoder)(int width, int height);
    std::unique_ptr<FrameEncoder> (*newWebpAnimationEncoder)(int width, int height);
};

// The module's one exported symbol, a C function returning its table.
inline constexpr const char *kSaverEntry = "konchoida_saver_functions";

// Loads the module once, from its place beside the program: the installed tree's private
// library folder, which the build tree mirrors. Never unloaded, since encoders it made may
// outlive any caller.
class SaverModule
{
public:
    // The module's table; nullptr when it cannot be loaded, with why in failure().
    static const SaverFunctions *functions();
    // Why the module could not be loaded (an encoding failure); success when it was.
    static WriteResult failure();
    // Where the module is looked for, relative to the folder of the running program.
    static std::string path();
};

} // namespace konchoida
