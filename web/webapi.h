// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C functions of the page's module (konchoida-core.js), which web/src/core.js wraps for the
// page. The module's export list and core.js's constants are read from this file when the web
// build is configured: every function declared below with KC_API is exported, every KC_
// enumerator reaches core.js with its value.
//
// Rules for every function:
// - A session is a kc_session made by kc_new and not yet given to kc_delete. Any other pointer
//   (a freed session, a second kc_delete, null, garbage) is refused without being read: the
//   function does nothing and returns KC_REFUSED, or null where it returns a pointer.
// - Texts cross as NUL-terminated UTF-8. A text or a pointer into memory that a function returns
//   stays valid until the next call on the same session, or until kc_delete.
// - No C++ exception leaves the module: an error, a lack of memory included, becomes the
//   session's report (kc_report_message, kc_report_error), worded as the window words it.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Marks an exported function: the build lists exactly these in the module's exports.
#define KC_API

#ifdef __cplusplus
extern "C" {
#endif

// The three commands of the window's buttons.
enum kc_command {
    KC_COMMAND_OK = 0,         // "OK"
    KC_COMMAND_START_OVER = 1, // "Nové zadání"
    KC_COMMAND_ADD_GRAPH = 2,  // "Přidat další graf"
};

// What a call left to be shown, as bits: a message for the information box, an error report;
// and whether the page's timer should run now, so that it need not ask again.
enum kc_report_flag {
    KC_REPORT_NONE = 0,
    KC_REPORT_MESSAGE = 1,
    KC_REPORT_ERROR = 2,
    KC_REPORT_TIMER_RUNS = 4,
};

// What a curve's change asks of a screen reader's live region.
enum kc_change_kind {
    KC_CHANGE_STARTED = 0,
    KC_CHANGE_FINISHED = 1,
    KC_CHANGE_STOPPED = 2,
    KC_CHANGE_CLEARED = 3, // withdraws every announcement made
};

enum kc_status {
    KC_REFUSED = -2, // not a live session, or an argument out of range
    KC_FAILED = -1,  // the export failed: kc_report_error words why
    KC_LOG_REFUSED = -3, // the log is not the script's: nothing was made
};

typedef struct kc_session kc_session;

// The release this module was built from. core.js is built with the same text and refuses a
// module that answers another: a page and a module of two releases never run together.
KC_API const char *kc_release(void);

// A new session: the window as it opens, fields empty, the picture hidden. Null when memory
// is lacking.
KC_API kc_session *kc_new(void);
// The same for a screen of `density` pixels per inch (96 x the device's pixel ratio): the
// picture is the window's there, in device pixels. A density beyond 24 to 480 counts as the
// nearest of those.
KC_API kc_session *kc_new_at_density(int density);
// Frees the session; the pointer is refused from now on.
KC_API void kc_delete(kc_session *session);

// The window's pace: a tick every this many milliseconds.
KC_API int kc_tick_milliseconds(void);
// How many announcements stay for a screen reader, as in the window.
KC_API int kc_announcements_kept(void);

// The picture's size in pixels.
KC_API int kc_width(kc_session *session);
KC_API int kc_height(kc_session *session);

// The text of entry field `index` (0 to 2, Edit1 to Edit3) as the user left it. A null text
// stands for one the page could not allocate. Returns KC_REPORT_ERROR, with the error report's
// text, when the text cannot be held; the command it was meant for should then not run.
KC_API int kc_set_field_text(kc_session *session, int index, const char *text);
// The text field `index` holds now (a command may have emptied it).
KC_API const char *kc_field_text(kc_session *session, int index);
// The field the last command asked to focus, -1 for none; asking clears the request.
KC_API int kc_take_focus_request(kc_session *session);

// Runs a kc_command. Returns the kc_report_flag bits of what is to be shown and of the timer.
KC_API int kc_command(kc_session *session, int command);
// One timer tick, while the timer runs; the same bits as kc_command.
KC_API int kc_tick(kc_session *session);
// Up to `count` ticks, ending early at an error or when the timer stops: a late timer's
// catch-up in one call. Returns the number of ticks run; kc_report_error tells the error.
KC_API int kc_ticks(kc_session *session, int count);
// The last command's, tick's or export's report: the information box's message, and the error
// report's text (period included); each empty when there is none.
KC_API const char *kc_report_message(kc_session *session);
KC_API const char *kc_report_error(kc_session *session);

// The program ends ("Konec" answered Yes) while the page stays on the screen: the curve being
// traced stops, announced as a curve that stops is, and the timer never runs again.
KC_API int kc_end(kc_session *session);

// Whether the page's timer should run now: 1 or 0.
KC_API int kc_timer_runs(kc_session *session);
// Whether a curve is being traced: 1 or 0.
KC_API int kc_tracing(kc_session *session);
// Whether the picture is shown: 1 or 0 (hidden until the first accepted OK).
KC_API int kc_picture_visible(kc_session *session);

// The picture as RGBA bytes, width * height * 4, top row first.
KC_API const uint8_t *kc_rgba(kc_session *session);
// The area changed since the last call, its pixels brought up to date in kc_rgba: four
// int32_t, left, top, right, bottom (right and bottom exclusive), all zero when nothing changed.
KC_API const int32_t *kc_take_dirty_rect(kc_session *session);

// What happened to the curves since the last call: their number, oldest first, 0 when
// nothing did; the picture's description changes only with them.
KC_API int kc_take_changes(kc_session *session);
// The kind (kc_change_kind) of change `index` of the last kc_take_changes.
KC_API int kc_change_kind(kc_session *session, int index);
// What a screen reader announces of change `index`; empty when it is only described.
KC_API const char *kc_change_announcement(kc_session *session, int index);
// The picture's description for a screen reader, from the curves it holds.
KC_API const char *kc_picture_description(kc_session *session);
// The picture's name for a screen reader.
KC_API const char *kc_picture_name(void);

// Lays Nicomedes' construction over the picture in kc_rgba (1) or takes it away (0); the next
// kc_take_dirty_rect is the whole picture. While it is shown, the picture's description and a
// finished curve's announcement end with each curve's description. The exports stay the
// picture alone. Returns 0.
KC_API int kc_show_construction(kc_session *session, int shown);
// Every curve of the picture named and described, oldest first, a blank line between two, or
// the words for a picture without a curve: what "Popis křivek" shows.
KC_API const char *kc_curve_descriptions(kc_session *session);

// The session since the picture was last white, as text for the animation's worker.
KC_API const char *kc_session_script(kc_session *session);

// Exports: the size of the file in kc_bytes, or KC_FAILED with the writers' words for the
// failure as the report's error. The bytes stay until the next call on the session. The PNG,
// SVG and PDF state the session's density (kc_new_at_density), as konchoida-render --density
// writes them; the GIF has no field for it.
// The picture as konchoida-render's PNG.
KC_API int kc_export_png(kc_session *session);
// The picture as konchoida-render's SVG.
KC_API int kc_export_svg(kc_session *session);
// The picture as konchoida-render's PDF.
KC_API int kc_export_pdf(kc_session *session);
// The growth of a session script (kc_session_script's text) as the window's GIF animation at
// the window's pace, faster where that would exceed the frame limit. The module's
// onExportProgress(fraction), if set, hears how far it got and stops it by returning false;
// should it throw, the export stops as cancelled and the module's exportProgressError holds
// what it threw. A null script stands for one the page could not allocate.
KC_API int kc_export_gif(kc_session *session, const char *script);
// The picture a session script draws, as konchoida-render's SVG (what kc_export_svg gives for
// the session the script came from), for a worker with a session of its own: the replay tells
// its progress and stops as kc_export_gif's does.
KC_API int kc_export_svg_script(kc_session *session, const char *script);
// The same as konchoida-render's PDF (what kc_export_pdf gives).
KC_API int kc_export_pdf_script(kc_session *session, const char *script);
// The same animation with the construction laid over every frame.
KC_API int kc_export_gif_construction(kc_session *session, const char *script);
// What the picture drew since it was last white, as a log for the animation's worker: its size
// in kc_bytes, naming the script kc_session_script gives now. A tick that traces on the picture
// costs about a byte, ticks off it next to nothing. 0, no log, once the log has passed its
// bound of 32 MiB: it is kept again from the next "Nové zadání", and the worker meanwhile makes
// the animation from the script alone.
KC_API int kc_draw_log(kc_session *session);
// kc_export_gif of `script` from the `size` bytes at `log` that kc_draw_log gave for it, drawn
// again instead of traced: the same bytes, far sooner. KC_LOG_REFUSED, with nothing made or
// told, for a log that is not the script's (another script or picture size, cut short or
// altered); kc_export_gif then makes the animation. A null script or log stands for one the
// page could not allocate.
KC_API int kc_export_gif_log(kc_session *session, const char *script, const uint8_t *log,
                             int size);
KC_API const uint8_t *kc_bytes(kc_session *session);

#ifdef __cplusplus
} // extern "C"
#endif
