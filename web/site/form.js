// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a page: its buttons and timer wired to the core, as thin as the window's
// handlers. The core does every command, every tick and all drawing; this only carries texts
// between the fields and the core, paints what changed and opens the boxes.

import * as boxes from './boxes.js';
import * as texts from './texts.js';
import { Picture } from './picture.js';
import { PictureMenu } from './picturemenu.js';
import { PictureFit } from './fit.js';
import { keyOf } from './keys.js';
import { ScreenReaderTexts } from './screenreader.js';
import { Exporter } from './exporter.js';
import { linkForValues, valuesOfLink } from './link.js';

// The owed ticks run for at most so long in one call, so that a tab back after a long absence
// stays responsive while it catches up, in chunks of at most so many. A tick costs about 0.5 us
// once the engine has compiled the core, many times that before or on a busy machine: each
// chunk is sized by what the ticks before it cost, the first one small. A quarter of a frame,
// so that the engine keeps the rest of it for its own work, and the page stays within its share
// of a busy machine's processors, which would otherwise hold it back for tens of milliseconds.
const kTicksPerCall = 4096;
const kFirstTicks = 256;
const kTickBudgetMilliseconds = 4;

export class Form {
    constructor(document) {
        this.m_document = document;
        const $ = (id) => document.getElementById(id);
        this.Edit1 = $('Edit1');
        this.Edit2 = $('Edit2');
        this.Edit3 = $('Edit3');
        this.Button1 = $('Button1');
        this.Button2 = $('Button2');
        this.Button3 = $('Button3');
        this.Button4 = $('Button4');
        this.Image1 = $('Image1');
        this.m_fields = [this.Edit1, this.Edit2, this.Edit3];
        this.m_timer = null;
        this.m_clock = 0;  // when the last tick owed fell due, on performance.now()'s clock
        this.m_owed = 0;   // ticks the clock owes that have not run yet
        this.m_tickCost = 0;  // ms a tick took in the last chunk, 0 before any
        this.m_waitingForFrame = false;
        this.m_ended = false;
        this.m_asking = false;
        this.m_leaving = false;
        // Tab and Shift+Tab go round the controls, as in the window, not out of the page. Where
        // the picture is wider than the page, its scrolling area comes last, so that the
        // keyboard can scroll it. The notice of a newer release, above the form, comes first
        // while it shows.
        const controls = [this.Edit1, this.Button1, this.Button3, this.Edit2, this.Edit3,
                          this.Button4, this.Button2];
        const area = $('pictureArea');
        const scrolls = () => area.scrollWidth > area.clientWidth || area.scrollHeight > area.clientHeight;
        new ResizeObserver(() => {
            if (scrolls()) area.tabIndex = 0;
            else area.removeAttribute('tabindex');
        }).observe(area);
        this.m_fit = new PictureFit(area, this.Image1, $('pictureFit'), this.Image1.width,
                                    $('pictureView'));
        document.addEventListener('keydown', (event) => {
            if (keyOf(event) !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
            // The page's own toggle of the picture's size, where it shows, comes after them.
            const toggle = this.m_fit.toggle();
            const notice = [...document.querySelectorAll('#newRelease:not([hidden]) button:not(:disabled)')];
            const cycle = [...notice, ...controls, ...(toggle ? [toggle] : []),
                           ...(area.tabIndex === 0 ? [area] : [])];
            const index = cycle.indexOf(document.activeElement);
            const last = event.shiftKey ? 0 : cycle.length - 1;
            if (index !== last) return;
            event.preventDefault();
            cycle[cycle.length - 1 - last].focus();
        });
        const wire = (button, handler) => button.addEventListener('click', () => {
            if (this.m_core) handler();
            else this.m_started.then(() => { if (this.m_core) handler(); });
        });
        wire(this.Button1, () => this.Button1Click());
        wire(this.Button2, () => this.Button2Click());
        wire(this.Button3, () => this.Button3Click());
        wire(this.Button4, () => this.Button4Click());
        // A link with values fills the fields as if typed; the user still presses OK.
        const linked = valuesOfLink(document.location.search);
        this.m_fields.forEach((field, i) => {
            if (linked[i] !== null) field.value = linked[i];
        });
        if (document.activeElement === this.Edit1) this.Edit1.select();
        for (const field of this.m_fields) {
            // Focus from the keyboard or from a command selects the whole text, so that typing
            // replaces it; a click places the caret.
            field.addEventListener('pointerdown', () => { this.m_pointerDown = true; });
            field.addEventListener('pointerup', () => { this.m_pointerDown = false; });
            field.addEventListener('focus', () => {
                if (!this.m_pointerDown) field.select();
            });
            // A single-line field takes only the first line of a pasted text; the browser
            // would join the lines.
            field.addEventListener('paste', (event) => {
                const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
                const lineBreak = text.search(/[\r\n]/);
                if (lineBreak < 0) return;
                event.preventDefault();
                field.setRangeText(text.slice(0, lineBreak), field.selectionStart,
                                   field.selectionEnd, 'end');
                field.dispatchEvent(new Event('input', { bubbles: true }));
            });
        }
    }

    start() {
        this.m_started = this.load();
        return this.m_started;
    }

    async load() {
        const { loadCore } = await import('./core.js');
        const ratio = window.devicePixelRatio || 1;
        const density = Picture.screenDensity(ratio);
        const core = await loadCore({}, density);
        // A page and a module of two releases never run together: the C API between them may
        // differ. The page says so and offers the reload that brings one release whole.
        if (core.release !== core.expectedRelease) {
            core.dispose();
            this.refuse(texts.releaseMismatch(core.expectedRelease, core.release));
            return;
        }
        this.m_core = core;
        performance.mark('konchoida-core');
        this.m_picture = new Picture(this.Image1, this.m_core, ratio);
        this.m_fit.setWidth(this.m_core.width / ratio);
        this.m_picture.onPainted(() => this.m_fit.paintView());
        // The picture's name is the core's, as the window's is.
        this.Image1.setAttribute('aria-label', this.m_core.pictureName);
        const description = this.m_document.getElementById('pictureDescription');
        const announcer = this.m_document.getElementById('announcer');
        this.m_screenReader = new ScreenReaderTexts(
            (text) => { description.textContent = text; },
            (text) => {
                const line = this.m_document.createElement('p');
                line.textContent = text;
                announcer.append(line);
                while (announcer.childElementCount > this.m_core.announcementsKept)
                    announcer.firstElementChild.remove();
            },
            () => announcer.replaceChildren(),
            this.m_core.pictureDescription());
        this.m_exporter = new Exporter(this.m_core, () => linkForValues(
            this.m_document.location.href, this.m_fields.map((field) => field.value)), density,
            (release) => this.refuse(texts.releaseMismatch(this.m_core.release, release)));
        // The menu's own items beside the exports: the construction and the descriptions.
        const actions = {
            run: (action) => {
                if (action === 'construction') this.toggleConstruction();
                else if (action === 'describe')
                    boxes.information(this.m_core.curveDescriptions());
                else this.m_exporter.run(action);
            },
        };
        // The link needs no picture, only values; nothing is chosen once the program ended.
        this.m_menu = new PictureMenu(this.m_document, this.Image1, actions,
                                      (action) => !this.m_ended &&
                                          (action === 'link' || this.m_picture.isShown()));

        // A tab shown again, or a page the browser froze and resumed, catches up at once,
        // before its next frame: the picture is where the window's would be by now.
        const catchUp = () => {
            this.m_waitingForFrame = false;
            this.Timer1Timer();
        };
        this.m_document.addEventListener('visibilitychange', catchUp);
        this.m_document.addEventListener('resume', catchUp);
        window.addEventListener('pageshow', catchUp);

        window.addEventListener('beforeunload', (event) => {
            // Leaving with a picture on the screen asks, through the browser's own question,
            // unless the user has already been told what leaving loses and chosen to.
            if (!this.m_ended && !this.m_leaving && this.m_picture.isShown()) {
                event.preventDefault();
                event.returnValue = '';
            }
        });
        this.m_document.documentElement.dataset.ready = 'true';
    }

    // The fields' texts as typed now.
    fieldTexts() {
        return this.m_fields.map((field) => field.value);
    }

    pictureShown() {
        return Boolean(this.m_picture && this.m_picture.isShown());
    }

    focusFirst() {
        this.Edit1.focus();
    }

    // Leaves the page for `url` without the leave-page question: the user was told what stays.
    leaveFor(url) {
        this.m_leaving = true;
        this.m_document.location.replace(url);
    }

    refuse(text) {
        const notice = this.m_document.getElementById('refused');
        const reload = notice.querySelector('button');
        if (this.m_refused) {
            reload.focus();
            return;
        }
        this.m_refused = true;
        for (const control of this.m_document.querySelectorAll('#controls input, #controls button'))
            control.disabled = true;
        notice.querySelector('p').textContent = text;
        reload.textContent = texts.reloadButton;
        reload.addEventListener('click', () => this.m_document.location.reload());
        notice.hidden = false;
        reload.focus();
    }

    // Carries the fields' texts into the core, runs the command, and brings back what it
    // changed: the texts, the focus, the picture, the timer and the reports.
    runCommand(command) {
        this.payOwedTicks();
        let refused = null;
        for (let i = 0; i < 3 && !refused; ++i)
            refused = this.m_core.setFieldText(i, this.m_fields[i].value);
        // A text the core cannot hold is reported as the window reports it, and the command
        // does not run.
        const result = refused ? { error: refused } : command() || {};
        for (let i = 0; i < 3; ++i) {
            const text = this.m_core.fieldText(i);
            if (this.m_fields[i].value !== text) this.m_fields[i].value = text;
        }
        const focus = this.m_core.focusField();
        if (focus !== null) this.m_fields[focus].focus();
        this.afterCoreChanged();
        if (result.message) boxes.information(result.message);
        else if (result.error) this.report(result.error);
        return result;
    }

    Button1Click() {
        const result = this.runCommand(() => this.m_core.pressOk());
        if (!result.message && !result.error && this.m_core.pictureVisible()) this.revealPicture();
    }

    // Brings the picture into view once it is painted, where the page's layout (a phone, a
    // large zoom) has put it mostly out of view: the user sees what OK did.
    revealPicture() {
        requestAnimationFrame(() => {
            const box = this.Image1.getBoundingClientRect();
            const height = window.innerHeight;
            const seen = Math.min(box.bottom, height) - Math.max(box.top, 0);
            if (seen >= Math.min(box.height, height) / 2) return;
            this.Image1.scrollIntoView({ block: box.height > height ? 'start' : 'nearest',
                                         inline: 'nearest' });
        });
    }

    Button3Click() {
        this.runCommand(() => this.m_core.newInput());
    }

    Button4Click() {
        this.runCommand(() => this.m_core.addGraph());
    }

    // "Konec" asks; only Yes ends the program.
    async Button2Click() {
        if (this.m_asking || this.m_ended || boxes.anyOpen()) return;
        this.m_asking = true;
        const yes = await boxes.confirm(texts.quitQuestion);
        this.m_asking = false;
        if (yes) this.end();
    }

    end() {
        // What the time until Yes owes is drawn; then the curve stops where it is, and a screen
        // reader hears so, as the picture stays on the screen.
        this.payOwedTicks();
        this.m_ended = true;
        this.m_core.end();
        this.afterCoreChanged();
        this.stopTimer();
        this.m_menu.close();
        this.m_exporter.cancel();
        for (const control of this.m_document.querySelectorAll('#controls input, #controls button'))
            control.disabled = true;
        const ended = this.m_document.getElementById('ended');
        ended.textContent = texts.programEnded;
        ended.hidden = false;
        // Only a tab the page opened itself closes; elsewhere the text above stays.
        window.close();
    }

    // The construction's check item: off at every start; while on, the core lays it over
    // the picture, offers the animation with it and tells the screen reader each curve's
    // description.
    toggleConstruction() {
        const item = this.m_document.querySelector('[data-action="construction"]');
        const shown = item.getAttribute('aria-checked') !== 'true';
        item.setAttribute('aria-checked', String(shown));
        this.m_document.querySelector('[data-action="gif-construction"]').hidden = !shown;
        this.m_core.showConstruction(shown);
        this.m_screenReader.describe(this.m_core.pictureDescription());
        this.m_picture.update();
    }

    // The timer's tick, by the clock: every tick the time since the last one owes, so that a
    // browser that throttles or suspends the timers of a hidden tab loses none of them. The
    // owed ticks run in chunks within a time budget; what remains runs at the next call.
    // A call that spent its budget lets a frame of the page show before the next one runs: an
    // engine may run a timer that is due before a frame that is due (WebKit does), and the
    // picture would stand still while the page catches up. A hidden page shows no frames.
    Timer1Timer() {
        if (this.m_timer === null) return;
        this.takeTicksOwed();
        if (this.m_waitingForFrame && this.m_document.visibilityState === 'visible') return;
        const end = performance.now() + kTickBudgetMilliseconds;
        this.runTicksOwed(end);
        if (this.m_owed > 0 && this.m_timer !== null && performance.now() >= end) {
            this.m_waitingForFrame = true;
            requestAnimationFrame(() => { this.m_waitingForFrame = false; });
        }
    }

    takeTicksOwed() {
        const owed = Math.floor((performance.now() - this.m_clock) / this.m_core.tickMilliseconds);
        if (owed > 0) {
            this.m_clock += owed * this.m_core.tickMilliseconds;
            this.m_owed += owed;
        }
    }

    // Runs the ticks owed until `end` on performance.now()'s clock, or until none is owed.
    runTicksOwed(end) {
        while (this.m_owed > 0 && this.m_timer !== null) {
            const started = performance.now();
            const fitting = this.m_tickCost > 0 ? Math.floor((end - started) / this.m_tickCost) : kFirstTicks;
            const count = Math.max(1, Math.min(this.m_owed, kTicksPerCall, fitting));
            const result = this.m_core.ticks(count);
            this.m_owed -= count;
            // A clock that does not see the chunk's time (a coarse one) lets the next one grow.
            this.m_tickCost = Math.max(performance.now() - started, 0.05) / count;
            this.afterCoreChanged(result.timerRuns);
            // The core stops at the first failing tick and holds the timer: one report.
            if (result.error) this.report(result.error);
            if (performance.now() >= end) break;
        }
    }

    // Every tick owed until now, before a command changes what the ticks would draw.
    payOwedTicks() {
        if (this.m_timer === null) return;
        this.takeTicksOwed();
        this.runTicksOwed(Infinity);
    }

    report(message) {
        // Once per failing state: the core stops the timer until a command changes the state.
        boxes.errorReport(message);
    }

    // `timerRuns`, when the core has just told it, spares asking again.
    afterCoreChanged(timerRuns) {
        this.m_screenReader.changed(this.m_core.takeChanges(),
                                    () => this.m_core.pictureDescription());
        this.m_picture.update();
        this.updateTimer(timerRuns);
    }

    // The timer runs exactly while a tick can change something, as the window's does.
    updateTimer(timerRuns = this.m_core.timerRuns()) {
        const run = !this.m_ended && timerRuns;
        if (run && this.m_timer === null) {
            // The first tick falls due one interval from now, as the window's.
            this.m_clock = performance.now();
            this.m_owed = 0;
            this.m_timer = setInterval(() => this.Timer1Timer(), this.m_core.tickMilliseconds);
        } else if (!run) {
            this.stopTimer();
        }
    }

    stopTimer() {
        if (this.m_timer !== null) clearInterval(this.m_timer);
        this.m_timer = null;
        this.m_owed = 0;
    }
}
