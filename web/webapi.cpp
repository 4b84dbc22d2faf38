// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C functions the page's module calls (web/src/core.js), over one PageState each. Texts
// cross as UTF-8; a returned text stays valid until the next call on the same session.

#include "animationfile.h"
#include "gifencoder.h"
#include "matherror.h"
#include "scripttext.h"
#include "stillencoders.h"
#include "pagestate.h"
#include "svgencoder.h"
#include "writertexts.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace konchoida;

namespace {

struct Handle
{
    PageState session;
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
};

// Tells the page how far an export got, through the module's onExportProgress(fraction) if it
// has one; the export stops when that returns false.
EM_JS(int, kc_tell_progress, (double fraction), {
    const tell = Module['onExportProgress'];
    return tell && tell(fraction) === false ? 0 : 1;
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

const char *handOut(Handle *h, std::string text)
{
    h->text = std::move(text);
    return h->text.c_str();
}

// JSON has no infinity; a curve's numbers are finite, but the text must stay JSON whatever.
std::string jsonNumber(double value)
{
    if (!std::isfinite(value))
        return value > 0 ? "\"Infinity\"" : value < 0 ? "\"-Infinity\"" : "\"NaN\"";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

const char *progressName(CurveLog::Progress progress)
{
    switch (progress) {
    case CurveLog::Progress::Tracing:
        return "tracing";
    case CurveLog::Progress::Finished:
        return "finished";
    case CurveLog::Progress::Stopped:
        return "stopped";
    }
    return "";
}

std::string curveJson(const CurveLog::Curve &curve)
{
    return "{\"tMax\":" + jsonNumber(curve.tMax) + ",\"a\":" + std::to_string(curve.a) +
           ",\"b\":" + jsonNumber(curve.b) + ",\"progress\":\"" + progressName(curve.progress) +
           "\"}";
}

const char *changeName(CurveLog::Change::Kind kind)
{
    switch (kind) {
    case CurveLog::Change::Started:
        return "started";
    case CurveLog::Change::Finished:
        return "finished";
    case CurveLog::Change::Stopped:
        return "stopped";
    case CurveLog::Change::Cleared:
        return "cleared";
    }
    return "";
}

// Words the session's report: an arithmetic error as the default error report shows it.
Handle::Shown shown(const PageState::Report &report)
{
    return {report.message, report.error ? errorReportText(*report.error) : std::string()};
}

int reportFlags(const Handle::Shown &report)
{
    return (report.message.empty() ? 0 : 1) | (report.error.empty() ? 0 : 2);
}

} // namespace

extern "C" {

Handle *kc_new()
{
    return new Handle;
}

void kc_delete(Handle *h)
{
    delete h;
}

// The window's pace: a tick every this many milliseconds.
int kc_tick_milliseconds()
{
    return kTickMilliseconds;
}

int kc_width(Handle *h)
{
    return h->session.width();
}

int kc_height(Handle *h)
{
    return h->session.height();
}

void kc_set_field_text(Handle *h, int index, const char *text)
{
    h->session.setFieldText(index, text ? text : "");
}

const char *kc_field_text(Handle *h, int index)
{
    return handOut(h, h->session.fieldText(index));
}

int kc_take_focus_request(Handle *h)
{
    return h->session.takeFocusRequest();
}

// 0 OK, 1 start over, 2 add another graph. Returns 1 when there is a message for the
// information box, 2 when there is an error report, 0 when nothing is to be shown.
int kc_command(Handle *h, int command)
{
    switch (command) {
    case 0:
        h->report = shown(h->session.ok());
        break;
    case 1:
        h->report = shown(h->session.startOver());
        break;
    case 2:
        h->report = shown(h->session.addGraph());
        break;
    default:
        h->report = {};
        break;
    }
    return reportFlags(h->report);
}

// One timer tick; the same flags as kc_command.
int kc_tick(Handle *h)
{
    h->report = shown(h->session.tick());
    return reportFlags(h->report);
}

// Ticks `count` times, or until a tick reports an error or the timer stops: the catch-up of
// a late timer in one call. Returns the number of ticks run; kc_report_error tells the error.
int kc_ticks(Handle *h, int count)
{
    h->report = {};
    int done = 0;
    while (done < count && h->session.timerRuns()) {
        h->report = shown(h->session.tick());
        ++done;
        if (!h->report.error.empty())
            break;
    }
    return done;
}

const char *kc_report_message(Handle *h)
{
    return h->report.message.c_str();
}

const char *kc_report_error(Handle *h)
{
    return h->report.error.c_str();
}

int kc_timer_runs(Handle *h)
{
    return h->session.timerRuns();
}

int kc_tracing(Handle *h)
{
    return h->session.tracing();
}

int kc_picture_visible(Handle *h)
{
    return h->session.pictureVisible();
}

const std::uint8_t *kc_rgba(Handle *h)
{
    return h->session.rgba();
}

// The area changed since the last call (left, top, right, bottom; right and bottom exclusive,
// all zero when nothing changed), its pixels copied into kc_rgba.
const std::int32_t *kc_take_dirty_rect(Handle *h)
{
    const Rect r = h->session.takeDirtyRect();
    h->dirty[0] = r.left;
    h->dirty[1] = r.top;
    h->dirty[2] = r.right;
    h->dirty[3] = r.bottom;
    return h->dirty;
}

// The curves' changes since the last call, as a JSON array of
// {"kind", "announced", "curve": {"tMax", "a", "b", "progress"}}.
const char *kc_take_changes(Handle *h)
{
    std::string out = "[";
    for (const CurveLog::Change &change : h->session.takeChanges()) {
        if (out.size() > 1)
            out += ',';
        out += std::string("{\"kind\":\"") + changeName(change.kind) + "\",\"announced\":" +
               (change.announced ? "true" : "false") + ",\"curve\":" + curveJson(change.curve) +
               '}';
    }
    return handOut(h, out + ']');
}

// How many announcements stay for a screen reader, as in the window.
int kc_announcements_kept()
{
    return CurveLog::kAnnouncementsKept;
}

// The curves the picture holds, oldest first, as a JSON array of curves.
const char *kc_curves(Handle *h)
{
    std::string out = "[";
    for (const CurveLog::Curve &curve : h->session.curves()) {
        if (out.size() > 1)
            out += ',';
        out += curveJson(curve);
    }
    return handOut(h, out + ']');
}

// The picture as the tool's PNG; kc_bytes holds it.
int kc_export_png(Handle *h)
{
    h->bytes.clear();
    const RasterCanvas *raster = h->session.raster();
    if (!raster)
        return exported(h, WriteResult::encoding(EncodingProblem::EmptyPicture));
    return exported(h, encodePalettePng(*raster, h->bytes)
                           ? WriteResult()
                           : WriteResult::encoding(EncodingProblem::ColourOutsidePalette));
}

// The picture as the tool's SVG, drawn anew from the session since the picture was last white;
// kc_bytes holds it.
int kc_export_svg(Handle *h)
{
    h->bytes.clear();
    if (!h->session.raster())
        return exported(h, WriteResult::encoding(EncodingProblem::EmptyPicture));
    return exported(h, encodeSvg(recordScript(h->session.script()), h->bytes));
}

// The growth of a session script (kc_session_script's text) as the window's GIF animation, at
// the window's pace, faster where that would exceed the frame limit; kc_bytes holds it.
int kc_export_gif(Handle *h, const char *scriptText)
{
    h->bytes.clear();
    const auto script = scriptFromText(scriptText ? scriptText : "");
    if (!script) // not a script of this module: the GIF cannot begin
        return exported(h, WriteResult::encoding(EncodingProblem::CannotBegin, "GIF"));
    const AnimationTiming timing = fitAnimationTiming({}, script->totalTicks());
    return exported(h, encodeAnimation(*script, timing, newGifEncoder, h->bytes,
                                       [](std::int64_t done, std::int64_t total) {
                                           return kc_tell_progress(static_cast<double>(done) /
                                                                   static_cast<double>(total)) != 0;
                                       }));
}

const std::uint8_t *kc_bytes(Handle *h)
{
    return h->bytes.data();
}

// The session since the picture was last white, as text for the animation's worker.
const char *kc_session_script(Handle *h)
{
    return handOut(h, scriptToText(h->session.script()));
}

} // extern "C"
