// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C functions the page's module calls (web/src/core.js), over one session each: the
// session's life, fields, commands, ticks, picture and words; the exports stand in
// webexports.cpp, and every contract in webapi.h.

#include "websession.h"

#include "matherror.h"
#include "scripttext.h"
#include "pagepicture.h"
#include "session.h"
#include "writertexts.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#ifndef KONCHOIDA_WEB_RELEASE
#error "the build names the release: KONCHOIDA_WEB_RELEASE"
#endif

using namespace konchoida;
using namespace konchoida::web;

namespace {






// Gives the page a C interface to sessions held by handle. Apart from kc_delete, the calls on a
// handle run their body through guarded, passing two fallback results first, the second of them
// for an exception. Commands and ticks leave their words in the handle's report for
// kc_report_message and kc_report_error, and kc_take_changes leaves the list that kc_change_kind
// and kc_change_announcement index. To paint, the page calls kc_take_dirty_rect before it reads
// the bytes of kc_rgba.
const char *handOut(Handle *h, std::string text)
{
    // The handle keeps the string so that the pointer outlives the call. There is one such string
    // a handle, so the next text handed out replaces it and the page must copy the earlier one
    // first.
    h->text = std::move(text);
    return h->text.c_str();
}

// The change kinds as the page knows them.
int changeKind(CurveLog::Change::Kind kind)
{
    // There is no default: a kind added without a case here would reach the page as
    // KC_CHANGE_CLEARED.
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
    // When both are set, the arithmetic error is worded and the failure is not.
    return {report.message, report.error     ? errorReportText(*report.error)
                            : report.failure ? errorReportText(*report.failure)
                                             : std::string()};
}



int reportFlags(const Handle::Shown &report)
{
    // An empty string counts as nothing to report. A rejected entry with the timer still running
    // thus gives KC_REPORT_MESSAGE | KC_REPORT_TIMER_RUNS once timerFlag is added.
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
        // Registered while the unique_ptr still owns it, so a failed insert frees the session;
        // ownership passes to the page only after that.
        liveSessions().insert(session.get());
        return session.release();
    } catch (...) {
        // No exception may leave through the C interface, so a failed start is told by null.
        return nullptr;
    }
}

void kc_delete(Handle *h)
{
    if (!isLive(h))
        return;
    // Taken out of the set first, so that the set does not hold a pointer to freed memory.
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
    // Checked before guarded, so a wrong index leaves the last report as it was.
    if (index < 0 || index > 2)
        return KC_REFUSED;
    return guarded(h, int(KC_REFUSED), int(KC_REPORT_ERROR), [h, index, text] {
        h->report = {};
        // Thrown inside the guarded body, a null text takes the same way out as any other
        // exception and gives KC_REPORT_ERROR.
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
        // Emptied first, so an unknown command does not leave the words of an earlier one to be
        // read as its own.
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
        // The timer is asked after the command has run, since the command may have started or
        // stopped it.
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
    // Lives outside the body and is captured by reference, so the count survives an exception.
    int done = 0;
    const int result = guarded(h, int(KC_REFUSED), int(KC_FAILED), [h, count, &done] {
        h->report = {};
        // With a count of 5, an error reported by the third tick returns 3, as that tick is
        // counted; an exception thrown by it returns 2. Each tick replaces the report, so the page
        // sees that of the last one. A count of zero or less runs nothing and returns 0.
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
    // Points into the report itself, so it holds only until the next command or tick replaces the
    // report.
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
    // The buffer gets its size once, when the picture is made, so the address stays the same for
    // the life of the handle while the contents follow kc_take_dirty_rect.
    return guarded(h, static_cast<const std::uint8_t *>(nullptr),
                   static_cast<const std::uint8_t *>(nullptr), [h] { return h->picture.rgba(); });
}

const std::int32_t *kc_take_dirty_rect(Handle *h)
{
    return guarded(h, static_cast<const std::int32_t *>(nullptr),
                   static_cast<const std::int32_t *>(nullptr), [h] {
                       // This call also copies the changed pixels into the RGBA bytes. Right and
                       // bottom are exclusive, and the four numbers stay in the handle until the
                       // next call overwrites them.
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
        // Replaces the previous list, so indexes and announcement pointers from an earlier call no
        // longer apply.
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
    // The return type is spelled out because nullptr and c_str() would not deduce to one type.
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
        // The picture keeps this pointer to the session's own tracker and reads it at each
        // kc_take_dirty_rect; the change shows only after the next one. Here shown is the
        // parameter, which hides the function of that name.
        h->picture.showConstruction(shown ? &h->session.construction() : nullptr);
        return 0;
    });
}

const char *kc_curve_descriptions(Handle *h)
{
    return guarded(h, static_cast<const char *>(nullptr), "", [h] {
        std::string text;
        // The blank line goes only between descriptions: two curves give "A\n\nB", with nothing at
        // either end.
        for (const std::string &description : h->session.curveDescriptions())
            text += (text.empty() ? "" : "\n\n") + description;
        return handOut(h, text.empty() ? texts::kNoCurveYet : std::move(text));
    });
}

const char *kc_picture_name(void)
{
    return texts::kPictureName.c_str();
}


const char *kc_session_script(Handle *h)
{
    // This is the text scriptFromText reads back into an equal script.
    return guarded(h, static_cast<const char *>(nullptr), "",
                   [h] { return handOut(h, scriptToText(h->session.script())); });
}

} // extern "C"
