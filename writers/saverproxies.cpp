// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The programs' side of the encoders that live in the savers' module: each loads the module on
// its first call and hands the work over, or answers why the module could not be loaded. The
// format table names these, so nothing else knows where an encoder lives.

#include "gifencoder.h"
#include "qtimageencoder.h"
#include "savermodule.h"
#include "stillencoders.h"
#include "vectorfile.h"
#include "webpanimationencoder.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace konchoida {

namespace {

// An animation encoder without its module: every call answers why.
class UnloadedEncoder : public FrameEncoder
{
public:
    explicit UnloadedEncoder(WriteResult why) : m_why(std::move(why)) {}
    WriteResult addFrame(const RasterCanvas &, const Rect &, std::int64_t, std::int64_t,
                         bool) override
    {
        return m_why;
    }
    WriteResult finish(std::int64_t, Bytes &) override { return m_why; }

private:
    WriteResult m_why;
};

// Calls the module's `member` with the arguments, or answers the module's failure as the
// member's result type.
template <auto member, typename... Args>
auto callSaver(Args &&...args)
{
    const SaverFunctions *functions = SaverModule::functions();
    using Result = decltype((functions->*member)(std::forward<Args>(args)...));
    if (!functions) {
        if constexpr (std::is_same_v<Result, WriteResult>)
            return SaverModule::failure();
        else
            return Result(std::make_unique<UnloadedEncoder>(SaverModule::failure()));
    }
    return (functions->*member)(std::forward<Args>(args)...);
}

} // namespace

WriteResult encodeJpeg(const RasterCanvas &canvas, int quality, Bytes &bytes)
{
    return callSaver<&SaverFunctions::encodeJpeg>(canvas, quality, bytes);
}

WriteResult encodeWebp(const RasterCanvas &canvas, Bytes &bytes)
{
    return callSaver<&SaverFunctions::encodeWebp>(canvas, bytes);
}

WriteResult encodeQtImage(const RasterCanvas &canvas, const char *format, Bytes &bytes)
{
    return callSaver<&SaverFunctions::encodeQtImage>(canvas, format, bytes);
}

WriteResult encodePdf(const DrawingRecord &record, Bytes &bytes)
{
    return callSaver<&SaverFunctions::encodePdf>(record, bytes);
}

std::unique_ptr<FrameEncoder> newGifEncoder(int width, int height)
{
    return callSaver<&SaverFunctions::newGifEncoder>(width, height);
}

std::unique_ptr<FrameEncoder> newWebpAnimationEncoder(int width, int height)
{
    return callSaver<&SaverFunctions::newWebpAnimationEncoder>(width, height);
}

} // namespace konchoida
