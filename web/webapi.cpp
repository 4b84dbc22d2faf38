// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C functions the page's module calls (web/src/core.js), over one session each; their
// contracts stand in webapi.h.

#include "webapi.h"

#include "animationfile.h"
#include "gifencoder.h"
#include "matherror.h"
#include "scripttext.h"
#include "stillencoders.h"
#include "pagepicture.h"
#include "pdfencoder.h"
#include "session.h"
#include "svgencoder.h"
#include "writertexts.h"

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#ifndef KONCHOIDA_WEB_RELEASE
#error "the build names the release: KONCHOIDA_WEB_RELEASE"
#endif

using namespace konchoida;

struct kc_session
{
    explicit kc_session(int density) : picture(density) {}
    PagePicture picture;
    Session session{picture};
    std::string text;              // the last text handed out
    // The last command's, tick's or export's report, worded: the information box's message and
    // the error report's text.
    struct Shown
    {
        std::string message;
        std::string error;
    } report;
    std::int32_t dirty[4] = {};    // the last dirty rectangle: left, top, right, bottom
    Bytes bytes;                   // the last export
    std::vector<SpokenCurves::Change> changes; // the last kc_take_changes
};

namespace {

using Handle = kc_session;

// The sessions made and not yet freed. A pointer is looked up here before it is used, so that
// a freed, foreign or garbage one is refused without being read.
std::unordered_set<const Handle *> &liveSessions()
{
    static std::unordered_set<const Handle *> sessions;
    return sessions;
}

bool isLive(const Handle *h)
{
    return h && liveSessions().count(h) != 0;
}

// Runs `body` on a live session: `refused` for any other pointer, and `failed`, with the error
// as the session's report, for a C++ exception, which must not cross into the page.
template <class Result, class Body> Result guarded(Handle *h, Result refused, Result failed,
                                                   Body body)
{
    if (!isLive(h))
        return refused;
    const char *what = nullptr;
    try {
        return body();
    } catch (const std::exception &error) {
        what = error.what();
    } catch (...) {
    }
    try {
        h->bytes.clear();
        h->report = {};
        // The window reports a C++ exception by its own words, with the report's full stop.
        h->report.error = errorReportText(what ? std::string(what) : kUnknownExceptionText);
    } catch (...) {
        // No memory even for the words: the report stays empty, the failure is still told.
    }
    return failed;
}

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

const char *handOut(Handle *h, std::string text)
{
    h->text = std::move(text);
    return h->text.c_str();
}

// The change kinds as the page knows them.
int changeKind(CurveLog::Change::Kind kind)
{
    switch (kind) {
    case CurveLog::Change::Started:
        return KC_CHANGE_STARTED;
    case CurveLog::Change::Finished:
        return KC_CHANGE_FINISHED;
    case CurveLog::Change::Stopped:
        return KC_CHANGE_STOPPED;
    case CurveLog::Change::Cleared:
        break;
    }
    return KC_CHANGE_CLEARED;
}

// Words the session's report: an arithmetic error as the default error report shows it.
Handle::Shown shown(const Session::Report &report)
{
    return {report.message, report.error     ? errorReportText(*report.error)
                            : report.failure ? errorReportText(*report.failure)
                                             : std::string()};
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
                                           [](std::int64_t done, std::int64_t total) {
                                               return kc_tell_progress(
                                                          static_cast<double>(done) /
                                                          static_cast<double>(total)) != 0;
                                           },
                                           construction, h->picture.size()));
    });
}


int reportFlags(const Handle::Shown &report)
{
    return (report.message.empty() ? 0 : KC_REPORT_MESSAGE) |
           (report.error.empty() ? 0 : KC_REPORT_ERROR);
}

int timerFlag(const Session &session)
{
    return session.timerRuns() ? KC_REPORT_TIMER_RUNS : 0;
}

} // namespace

extern "C" {

const char *kc_release(void)
{
    return KONCHOIDA_WEB_RELEASE;
}

Handle *kc_new(void)
{
    return kc_new_at_density(kLayoutDensity);
}

Handle *kc_new_at_density(int density)
{
    try {
        auto session = std::make_unique<Handle>(density);
        liveSessions().insert(session.get());
        return session.release();
    } catch (...) {
        return nullptr;
    }
}

void kc_delete(Handle *h)
{
    if (!isLive(h))
        return;
    liveSessions().erase(h);
    delete h;
}

int kc_tick_milliseconds(void)
{
    return kTickMilliseconds;
}

int kc_announcements_kept(void)
{
    return CurveLog::kAnnouncementsKept;
}

int kc_width(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_REFUSED), [h] { return h->picture.width(); });
}

int kc_height(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_REFUSED), [h] { return h->picture.height(); });
}

int kc_set_field_text(Handle *h, int index, const char *text)
{
    if (index < 0 || index > 2)
        return KC_REFUSED;
    return guarded(h, int(KC_REFUSED), int(KC_REPORT_ERROR), [h, index, text] {
        h->report = {};
        if (!text) // the page could not allocate it
            throw std::bad_alloc();
        h->session.setFieldText(index, text);
        return int(KC_REPORT_NONE);
    });
}

const char *kc_field_text(Handle *h, int index)
{
    return guarded(h, static_cast<const char *>(nullptr), "", [h, index] {
        return handOut(h, h->session.fieldText(index));
    });
}

int kc_take_focus_request(Handle *h)
{
    return guarded(h, int(KC_REFUSED), -1, [h] { return h->session.takeFocusRequest(); });
}

int kc_command(Handle *h, int command)
{
    return guarded(h, int(KC_REFUSED), int(KC_REPORT_ERROR), [h, command] {
        h->report = {};
        switch (command) {
        case KC_COMMAND_OK:
            h->report = shown(h->session.runCommand(Command::Ok));
            break;
        case KC_COMMAND_START_OVER:
            h->report = shown(h->session.runCommand(Command::StartOver));
            break;
        case KC_COMMAND_ADD_GRAPH:
            h->report = shown(h->session.runCommand(Command::AddGraph));
            break;
        default:
            return int(KC_REFUSED);
        }
        return reportFlags(h->report) | timerFlag(h->session);
    });
}

int kc_tick(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_REPORT_ERROR), [h] {
        h->report = shown(h->session.tick());
        return reportFlags(h->report) | timerFlag(h->session);
    });
}

int kc_ticks(Handle *h, int count)
{
    int done = 0;
    const int result = guarded(h, int(KC_REFUSED), int(KC_FAILED), [h, count, &done] {
        h->report = {};
        while (done < count && h->session.timerRuns()) {
            h->report = shown(h->session.tick());
            ++done;
            if (!h->report.error.empty())
                break;
        }
        return done;
    });
    // An exception ends the catch-up as an error would: the ticks run so far stand.
    return result == KC_FAILED ? done : result;
}

const char *kc_report_message(Handle *h)
{
    return guarded(h, static_cast<const char *>(nullptr), "",
                   [h] { return h->report.message.c_str(); });
}

const char *kc_report_error(Handle *h)
{
    return guarded(h, static_cast<const char *>(nullptr), "",
                   [h] { return h->report.error.c_str(); });
}

int kc_end(Handle *h)
{
    return guarded(h, int(KC_REFUSED), int(KC_REPORT_ERROR), [h] {
        h->report = {};
        h->session.end();
        return int(KC_REPORT_NONE);
    });
}

int kc_timer_runs(Handle *h)
{
    return guarded(h, int(KC_REFUSED), 0, [h] { return int(h->session.timerRuns()); });
}

int kc_tracing(Handle *h)
{
    return guarded(h, int(KC_REFUSED), 0, [h] { return int(h->session.tracing()); });
}

int kc_picture_visible(Handle *h)
{
    return guarded(h, int(KC_REFUSED), 0, [h] { return int(h->picture.isImageVisible()); });
}

const std::uint8_t *kc_rgba(Handle *h)
{
    return guarded(h, static_cast<const std::uint8_t *>(nullptr),
                   static_cast<const std::uint8_t *>(nullptr), [h] { return h->picture.rgba(); });
}

const std::int32_t *kc_take_dirty_rect(Handle *h)
{
    return guarded(h, static_cast<const std::int32_t *>(nullptr),
                   static_cast<const std::int32_t *>(nullptr), [h] {
                       const Rect r = h->picture.takeDirtyRect();
                       h->dirty[0] = r.left;
                       h->dirty[1] = r.top;
                       h->dirty[2] = r.right;
                       h->dirty[3] = r.bottom;
                       return static_cast<const std::int32_t *>(h->dirty);
                   });
}

int kc_take_changes(Handle *h)
{
    return guarded(h, int(KC_REFUSED), 0, [h] {
        h->changes = h->session.takeChanges();
        // A finished curve's announcement ends with its description while the construction
        // is shown, as in the window: the curve that finished is the last one.
        if (h->picture.showsConstruction() && !h->session.curves().empty())
            for (SpokenCurves::Change &change : h->changes)
                if (change.kind == CurveLog::Change::Finished && !change.announcement.empty())
                    change.announcement += ' ' + h->session.curveDescriptions().back();
        return static_cast<int>(h->changes.size());
    });
}

int kc_change_kind(Handle *h, int index)
{
    return guarded(h, int(KC_REFUSED), int(KC_REFUSED), [h, index] {
        if (index < 0 || static_cast<std::size_t>(index) >= h->changes.size())
            return int(KC_REFUSED);
        return changeKind(h->changes[static_cast<std::size_t>(index)].kind);
    });
}

const char *kc_change_announcement(Handle *h, int index)
{
    return guarded(h, static_cast<const char *>(nullptr), "", [h, index]() -> const char * {
        if (index < 0 || static_cast<std::size_t>(index) >= h->changes.size())
            return nullptr;
        return h->changes[static_cast<std::size_t>(index)].announcement.c_str();
    });
}

const char *kc_picture_description(Handle *h)
{
    return guarded(h, static_cast<const char *>(nullptr), "", [h] {
        if (!h->picture.showsConstruction())
            return h->session.pictureDescription().c_str();
        std::string text = h->session.pictureDescription();
        for (const std::string &description : h->session.curveDescriptions())
            text += ' ' + description;
        return handOut(h, std::move(text));
    });
}

int kc_show_construction(Handle *h, int shown)
{
    return guarded(h, int(KC_REFUSED), 0, [h, shown] {
        h->picture.showConstruction(shown ? &h->session.construction() : nullptr);
        return 0;
    });
}

const char *kc_curve_descriptions(Handle *h)
{
    return guarded(h, static_cast<const char *>(nullptr), "", [h] {
        std::string text;
        for (const std::string &description : h->session.curveDescriptions())
            text += (text.empty() ? "" : "\n\n") + description;
        return handOut(h, text.empty() ? texts::kNoCurveYet : std::move(text));
    });
}

const char *kc_picture_name(void)
{
    return texts::kPictureName.c_str();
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

const char *kc_session_script(Handle *h)
{
    return guarded(h, static_cast<const char *>(nullptr), "",
                   [h] { return handOut(h, scriptToText(h->session.script())); });
}

} // extern "C"
