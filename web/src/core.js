// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's core, compiled to WebAssembly, as the page uses it. The page owns the controls,
// the boxes and the timer; the core decides everything else and words every message and error.
//
//   const core = await loadCore();
//   const core = await loadCore({}, density);   the window's picture at that screen density
//   core.width, core.height           the picture's size, 545 x 593 at 96 pixels per inch
//   core.tickMilliseconds             the window's pace: a tick every this many ms
//   core.release                      the release the module was built from, and the one this
//   core.expectedRelease              file was built with; they differ for a stale pair
//   release (exported)                the release this file was built with, without a core
//   core.setFieldText(i, s)           the text of entry field i (0..2) as the user left it;
//                                     the error report's text when it cannot be held (the
//                                     command should not run then), else null
//   core.fieldText(i)                 the text the core holds (a command may have emptied it)
//   core.focusField()                 the field (0..2) the last command asked to focus, or
//                                     null; asking clears the request
//   core.pressOk()                    OK; returns { message, error }: the information box's
//   core.newInput()                   text for a rejected entry, the error report's text for an
//   core.addGraph()                   arithmetic error (period included), each null if none.
//                                     "Nové zadání" and "Přidat další graf" return the same.
//   core.tick()                       one timer tick: { error, timerRuns }, the error null if
//                                     none, timerRuns whether the timer should run on (so the
//                                     page need not ask). A failing state is reported once:
//                                     the timer then stops.
//   core.ticks(n)                     up to n ticks at once, for a late timer's catch-up:
//                                     { ran, error, timerRuns }; stops at the first error.
//   core.timerRuns()                  whether the page's timer should run now; the page
//                                     checks after every command and tick
//   core.tracing()                    whether a curve is being traced
//   core.pictureVisible()             whether the picture is shown (hidden until the first
//                                     accepted OK and after "Nové zadání")
//   core.dirtyRect()                  the area changed since the last call, {x, y, width,
//                                     height} or null, its pixels brought up to date in
//                                     pixels(); call it after every command and tick
//   core.pixels()                     RGBA bytes of the picture, width*height*4, for ImageData;
//                                     a view of the module's memory: use it at once
//   core.imageData()                  an ImageData over pixels(), no copy (browsers only): put
//                                     its dirty area on the canvas at once
//   core.takeChanges()                what happened to the curves since the last call, oldest
//                                     first, worded by the core: [{ withdraws, announcement }];
//                                     `announcement` is what the window's screen reader says
//                                     (a curve starts, finishes, or stops on an error), or null,
//                                     and `withdraws` (a start over) takes back what was said.
//                                     An empty array, at no cost, when nothing happened
//   core.announcementsKept            how many announcements stay readable, as in the window
//   core.pictureDescription()         the picture's description from the curves it holds
//   core.pictureName                  the picture's name for a screen reader
//   core.showConstruction(shown)      lays Nicomedes' construction over pixels() (true) or
//                                     takes it away; the next dirtyRect() is the whole picture
//   core.curveDescriptions()          every curve named and described, a blank line between
//                                     two, or the words for a picture without a curve
//   core.sessionScript()              the session since the picture was last white, as text,
//                                     for the worker that encodes the animation
//   core.drawLog()                    what the picture drew since it was last white, as bytes
//                                     naming sessionScript()'s text (a Uint8Array of its own, to
//                                     hand to the worker), or null when none is kept
//   core.exportPng()                  the picture as konchoida-render's PNG (a Uint8Array of
//                                     its own); throws an Error with the writers' words
//   core.exportSvg()                  the picture as konchoida-render's SVG (a Uint8Array of
//                                     its own); throws an Error with the writers' words
//   core.exportPdf()                  the picture as konchoida-render's PDF, the same way
//   core.exportGif(script, onProgress, construction, log)
//                                     the growth of a session script as the window's GIF
//                                     animation (its pace; faster past the frame limit), for
//                                     a worker with a core of its own; onProgress(fraction)
//                                     is called as frames are encoded, and stops the export
//                                     by returning false; with `construction` every frame
//                                     shows the construction. Given the page's drawLog() for
//                                     the script, the frames are drawn again from it instead
//                                     of traced: the same bytes, far sooner
//   core.exportSvgScript(script, onProgress)
//                                     the picture a session script draws as
//                                     konchoida-render's SVG, for the worker; onProgress as
//                                     for the GIF, as the script is replayed
//   core.exportPdfScript(script, onProgress)
//                                     the same as konchoida-render's PDF
//   core.end()                        the program ends ("Konec", Yes): the curve being
//                                     traced stops, announced; no tick runs any more
//   core.dispose()                    frees the core

import createKonchoidaModule from './konchoida-core.js';

// <the constants of webapi.h>

// The release this file was built with, before any module is loaded.
export const release = KC_RELEASE;

export async function loadCore(moduleOptions = {}, density = 96) {
    const m = await createKonchoidaModule(moduleOptions);
    const h = m._kc_new_at_density(density);
    const width = m._kc_width(h);
    const height = m._kc_height(h);

    const text = (ptr) => m.UTF8ToString(ptr);
    const orNull = (s) => (s === '' ? null : s);

    // Passes `s` to `body` as a C text; null when the module has no memory for it, which the
    // C API reports as the lack of memory it is.
    function withString(s, body) {
        const size = m.lengthBytesUTF8(s) + 1;
        const ptr = m._malloc(size);
        if (!ptr) return body(0);
        try {
            m.stringToUTF8(s, ptr, size);
            return body(ptr);
        } finally {
            m._free(ptr);
        }
    }

    // The export's bytes, copied out of the module's memory, or its failure as an Error.
    function takeBytes(size) {
        if (size < 0) throw new Error(text(m._kc_report_error(h)));
        const ptr = m._kc_bytes(h);
        return m.HEAPU8.slice(ptr, ptr + size);
    }

    // A refused call (a disposed core) shows nothing.
    function shown(flags) {
        if (flags < 0) flags = KC_REPORT_NONE;
        return {
            message: flags & KC_REPORT_MESSAGE ? text(m._kc_report_message(h)) : null,
            error: flags & KC_REPORT_ERROR ? text(m._kc_report_error(h)) : null,
        };
    }

    // Passes the bytes to `body` in the module's memory; null when it has no room for them.
    function withBytes(bytes, body) {
        const ptr = m._malloc(Math.max(bytes.length, 1));
        if (!ptr) return body(0);
        try {
            m.HEAPU8.set(bytes, ptr);
            return body(ptr);
        } finally {
            m._free(ptr);
        }
    }

    // The GIF from the page's log where it is the script's, else from the script alone.
    const gifFromLog = (log) => (hs, script) => {
        const size = withBytes(log, (ptr) => m._kc_export_gif_log(hs, script, ptr, log.length));
        return size === KC_LOG_REFUSED ? m._kc_export_gif(hs, script) : size;
    };

    // An export a worker makes from a session script, telling its progress.
    function fromScript(exporter, script, onProgress) {
        m.onExportProgress = onProgress;
        m.exportProgressError = undefined;
        try {
            const size = withString(script, (ptr) => exporter(h, ptr));
            // What onProgress threw stopped the export inside the module; it goes on here.
            if (m.exportProgressError !== undefined) throw m.exportProgressError;
            return takeBytes(size);
        } finally {
            m.onExportProgress = undefined;
            m.exportProgressError = undefined;
        }
    }

    return {
        width,
        height,
        tickMilliseconds: m._kc_tick_milliseconds(),
        release: text(m._kc_release()),
        expectedRelease: KC_RELEASE,
        module: m,
        setFieldText(i, s) {
            const flags = withString(String(s), (ptr) => m._kc_set_field_text(h, i, ptr));
            return flags > 0 && flags & KC_REPORT_ERROR ? text(m._kc_report_error(h)) : null;
        },
        fieldText(i) {
            return text(m._kc_field_text(h, i));
        },
        focusField() {
            const i = m._kc_take_focus_request(h);
            return i < 0 ? null : i;
        },
        pressOk: () => shown(m._kc_command(h, KC_COMMAND_OK)),
        newInput: () => shown(m._kc_command(h, KC_COMMAND_START_OVER)),
        addGraph: () => shown(m._kc_command(h, KC_COMMAND_ADD_GRAPH)),
        tick() {
            const flags = m._kc_tick(h);
            const timerRuns = flags > 0 && (flags & KC_REPORT_TIMER_RUNS) !== 0;
            return { error: shown(flags).error, timerRuns };
        },
        ticks(n) {
            const ran = m._kc_ticks(h, n);
            const error = orNull(text(m._kc_report_error(h)));
            return { ran, error, timerRuns: m._kc_timer_runs(h) > 0 };
        },
        timerRuns: () => m._kc_timer_runs(h) > 0,
        tracing: () => m._kc_tracing(h) > 0,
        pictureVisible: () => m._kc_picture_visible(h) > 0,
        dirtyRect() {
            const p = m._kc_take_dirty_rect(h) >> 2;
            const [left, top, right, bottom] = m.HEAP32.subarray(p, p + 4);
            if (right <= left || bottom <= top) return null;
            return { x: left, y: top, width: right - left, height: bottom - top };
        },
        pixels() {
            return new Uint8ClampedArray(m.HEAPU8.buffer, m._kc_rgba(h), width * height * 4);
        },
        imageData() {
            return new ImageData(this.pixels(), width, height);
        },
        takeChanges() {
            const count = m._kc_take_changes(h);
            const changes = [];
            for (let i = 0; i < count; ++i) {
                changes.push({
                    withdraws: m._kc_change_kind(h, i) === KC_CHANGE_CLEARED,
                    announcement: orNull(text(m._kc_change_announcement(h, i))),
                });
            }
            return changes;
        },
        announcementsKept: m._kc_announcements_kept(),
        pictureDescription: () => text(m._kc_picture_description(h)),
        pictureName: text(m._kc_picture_name()),
        showConstruction: (shown) => m._kc_show_construction(h, shown ? 1 : 0),
        curveDescriptions: () => text(m._kc_curve_descriptions(h)),
        sessionScript: () => text(m._kc_session_script(h)),
        exportPng: () => takeBytes(m._kc_export_png(h)),
        exportSvg: () => takeBytes(m._kc_export_svg(h)),
        exportPdf: () => takeBytes(m._kc_export_pdf(h)),
        drawLog() {
            const size = m._kc_draw_log(h);
            return size > 0 ? takeBytes(size) : null;
        },
        exportGif: (script, onProgress, construction = false, log = null) =>
            fromScript(construction ? m._kc_export_gif_construction
                                    : log ? gifFromLog(log) : m._kc_export_gif,
                       script, onProgress),
        exportSvgScript: (script, onProgress) =>
            fromScript(m._kc_export_svg_script, script, onProgress),
        exportPdfScript: (script, onProgress) =>
            fromScript(m._kc_export_pdf_script, script, onProgress),
        end() {
            m._kc_end(h);
        },
        dispose() {
            m._kc_delete(h);
        },
    };
}
