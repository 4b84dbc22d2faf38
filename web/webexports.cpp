// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The module's exports: the picture as PNG, SVG or PDF, and a session script's picture or
// growth as SVG, PDF or GIF (the growth from the log the page's session kept where it has one),
// with their progress told to the page; contracts in webapi.h.

#include "websession.h"

#include "animationfile.h"
#include "gifencoder.h"
#include "pdfencoder.h"
#include "scripttext.h"
#include "stillencoders.h"
#include "svgencoder.h"
#include "writertexts.h"

#include <emscripten.h>

#include <new>

using namespace konchoida;
using namespace konchoida::web;

namespace {

// Tells the page how far an export got, through the module's onExportProgress(fraction) if it
// has one; the export stops when that returns false. A throw from it must not unwind through
// the encoder, whose memory only C++ frees: it stops the export as cancelled, and what was
// thrown waits in exportProgressError for core.js to throw again.
EM_JS(int, kc_tell_progress, (double fraction), {
    const tell = Module['onExportProgress'];
    if (!tell) return 1;
    try {
        return tell(fraction) === false ? 0 : 1;
    } catch (error) {
        Module['exportProgressError'] = error;
        return 0;
    }
});

// An animation's progress, as the frames encoded of all.
bool tellAnimationProgress(std::int64_t done, std::int64_t total)
{
    return kc_tell_progress(static_cast<double>(done) / static_cast<double>(total)) != 0;
}

// The size of the export in h->bytes, or -1 with the writers' words for the failure as the
// report's error.
int exported(Handle *h, const WriteResult &result)
{
    h->report = {};
    if (!result.ok()) {
        h->bytes.clear();
        h->report.error = texts::writeFailureReason(result);
        return -1;
    }
    return static_cast<int>(h->bytes.size());
}

// The picture a session script draws, as a vector file of the writer `encode`: the script
// replayed into a drawing record, its progress told as the GIF's is, then encoded.
template <class Encode>
int exportRecord(Handle *h, const char *scriptText, const char *format, Encode encode)
{
    h->bytes.clear();
    if (!scriptText) // the page could not allocate it
        throw std::bad_alloc();
    const auto script = scriptFromText(scriptText);
    if (!script) // not a script of this module: the file cannot begin
        return exported(h, WriteResult::encoding(EncodingProblem::CannotBegin, format));
    // The replay is the long part: its frames, none of them kept, only measure its way, from
    // the first (nothing traced yet) to the last (the whole script).
    constexpr std::int64_t kSteps = 200;
    // At the session's picture size and density: the page's Worker makes its core for the
    // page's density.
    DrawingRecord record(h->picture.width(), h->picture.height());
    const bool whole = replayScript(
        *script, kSteps,
        [](const RasterCanvas &, const Rect &, std::int64_t index) {
            return kc_tell_progress(static_cast<double>(index) / (kSteps - 1)) != 0;
        },
        &record, nullptr, nullptr, h->picture.size());
    if (!whole)
        return exported(h, WriteResult::cancelled());
    return exported(h, encode(record, h->picture.density(), h->bytes));
}

int exportGif(Handle *h, const char *scriptText, bool construction)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h, scriptText, construction] {
        h->bytes.clear();
        if (!scriptText) // the page could not allocate it
            throw std::bad_alloc();
        const auto script = scriptFromText(scriptText);
        if (!script) // not a script of this module: the GIF cannot begin
            return exported(h, WriteResult::encoding(EncodingProblem::CannotBegin, "GIF"));
        const AnimationTiming timing = fitAnimationTiming({}, script->totalTicks());
        return exported(h, encodeAnimation(*script, timing, newGifEncoder, h->bytes,
                                           tellAnimationProgress,
                                           construction, h->picture.size()));
    });
}

} // namespace

extern "C" {

int kc_draw_log(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h] {
        h->report = {};
        h->bytes = h->session.drawLogBytes();
        return static_cast<int>(h->bytes.size());
    });
}

int kc_export_gif_log(Handle *h, const char *scriptText, const std::uint8_t *log, int size)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h, scriptText, log, size] {
        h->bytes.clear();
        if (!scriptText || !log) // the page could not allocate them
            throw std::bad_alloc();
        const auto script = scriptFromText(scriptText);
        const DrawLogBytes bytes{log, size < 0 ? 0 : static_cast<std::size_t>(size)};
        if (!script || !drawLogFits(bytes, *script, h->picture.size()))
            return int(KC_LOG_REFUSED);
        const AnimationTiming timing = fitAnimationTiming({}, script->totalTicks());
        return exported(h, encodeAnimationFromLog(*script, bytes, timing, newGifEncoder, h->bytes,
                                                  tellAnimationProgress,
                                                  h->picture.size()));
    });
}

int kc_export_png(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h] {
        h->bytes.clear();
        const RasterCanvas *raster = h->picture.raster();
        if (!raster)
            return exported(h, WriteResult::encoding(EncodingProblem::EmptyPicture));
        return exported(h, encodePalettePng(*raster, h->picture.density(), h->bytes)
                               ? WriteResult()
                               : WriteResult::encoding(EncodingProblem::ColourOutsidePalette));
    });
}

int kc_export_svg(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h] {
        h->bytes.clear();
        if (!h->picture.raster())
            return exported(h, WriteResult::encoding(EncodingProblem::EmptyPicture));
        return exported(h, encodeSvg(recordScript(h->session.script(), h->picture.size()),
                                     h->picture.density(), h->bytes));
    });
}

int kc_export_pdf(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h] {
        h->bytes.clear();
        if (!h->picture.raster())
            return exported(h, WriteResult::encoding(EncodingProblem::EmptyPicture));
        return exported(h, encodePdf(recordScript(h->session.script(), h->picture.size()),
                                     h->picture.density(), h->bytes));
    });
}

int kc_export_gif(Handle *h, const char *scriptText)
{
    return exportGif(h, scriptText, false);
}

int kc_export_gif_construction(Handle *h, const char *scriptText)
{
    return exportGif(h, scriptText, true);
}

int kc_export_svg_script(Handle *h, const char *scriptText)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h, scriptText] {
        return exportRecord(h, scriptText, "SVG", encodeSvg);
    });
}

int kc_export_pdf_script(Handle *h, const char *scriptText)
{
    return guarded(h, int(KC_REFUSED), int(KC_FAILED), [h, scriptText] {
        return exportRecord(h, scriptText, "PDF", encodePdf);
    });
}

const std::uint8_t *kc_bytes(Handle *h)
{
    return guarded(h, static_cast<const std::uint8_t *>(nullptr),
                   static_cast<const std::uint8_t *>(nullptr), [h] { return h->bytes.data(); });
}

} // extern "C"
