// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A newer release of the site, come whole into the service worker (sw.js) while this page runs
// an older one. A page nobody has used yet reloads into it at once. A page in use is never
// reloaded under its user: a polite notice above the form says that the new release is ready
// and what loading it keeps (the typed values, through the page's link with ?t=&a=&b=) and
// loses (the picture, drawn again by OK), and loads it when asked.

import * as texts from './texts.js';
import { linkForValues } from './link.js';

// A page open for days still hears of a release published meanwhile: the browser looks for a
// new sw.js only when a page of the site is opened.
const kCheckMilliseconds = 60 * 60 * 1000;

export class NewReleaseNotice {
    // `form` gives the typed texts and whether a picture is shown, and leaves the page.
    constructor(document, form) {
        this.m_document = document;
        this.m_form = form;
        const $ = (id) => document.getElementById(id);
        this.m_notice = $('newRelease');
        this.m_ready = $('newReleaseText');
        this.m_what = $('newReleaseWhat');
        this.m_load = $('newReleaseLoad');
        this.m_later = $('newReleaseLater');
        this.m_takeOver = null;
        this.m_load.addEventListener('click', () => this.load());
        this.m_later.addEventListener('click', () => this.dismiss());
        // What loading keeps follows what is typed and shown.
        const refresh = () => { if (!this.m_notice.hidden) this.describe(); };
        document.addEventListener('input', refresh, true);
        new MutationObserver(refresh).observe($('Image1'), { attributes: true, attributeFilter: ['hidden'] });
    }

    // Shows the notice, without taking the focus. `takeOver`, when the new release still waits,
    // brings it in before the page loads it.
    offer(takeOver) {
        this.m_takeOver = takeOver;
        if (!this.m_notice.hidden) return;
        this.m_load.disabled = false;
        this.describe();
        this.m_notice.hidden = false;
        // Said into a live region already in the page, so that a screen reader tells it.
        requestAnimationFrame(() => { this.m_ready.textContent = texts.newReleaseReady; });
    }

    describe() {
        const typed = this.m_form.fieldTexts().some((text) => text !== '');
        const text = this.m_form.pictureShown() ? texts.newReleaseRedraw
            : typed ? texts.newReleaseKeepsValues : '';
        if (this.m_what.textContent !== text) this.m_what.textContent = text;
        this.m_what.hidden = text === '';
    }

    dismiss() {
        const focused = this.m_notice.contains(this.m_document.activeElement);
        this.m_notice.hidden = true;
        this.m_ready.textContent = '';
        if (focused) this.m_form.focusFirst();
    }

    async load() {
        this.m_load.disabled = true;
        if (this.m_takeOver) await this.m_takeOver();
        const values = this.m_form.fieldTexts();
        const url = new URL(this.m_document.location.href);
        url.search = '';
        url.hash = '';
        this.m_form.leaveFor(values.some((text) => text !== '')
            ? linkForValues(url.href, values) : url.href);
    }
}

// Registers the service worker and follows its releases. `used()` says whether the page has
// been typed into, pressed or clicked.
export async function followReleases(document, form, used) {
    const container = navigator.serviceWorker;
    // Whether a release served this page: its first visit has none until the worker claims it.
    // Read before registering: on a busy machine the page's own first worker may claim it before
    // register() answers, and is no newer release.
    let controlled = container.controller !== null;
    const registration = await container.register('sw.js');
    const notice = new NewReleaseNotice(document, form);
    let reloading = false;

    // The new release serves the site now, this page's or another's asking: the page runs the
    // old one's files, and asks for no more of them.
    container.addEventListener('controllerchange', () => {
        const before = controlled;
        controlled = true;
        if (!before || reloading) return;
        if (used()) notice.offer(null);
        else {
            reloading = true;
            document.location.reload();
        }
    });

    // The worker of the new release takes over once asked; resolves when it serves the page.
    const takeOver = (worker) => new Promise((resolve) => {
        if (worker.state !== 'installed') {
            resolve();
            return;
        }
        container.addEventListener('controllerchange', resolve, { once: true });
        // A newer one may replace it meanwhile: the page then loads what serves it.
        worker.addEventListener('statechange', () => {
            if (worker.state === 'redundant') resolve();
        });
        worker.postMessage('konchoida-take-over');
    });

    // A release that came whole and waits for the pages of the one before.
    const waiting = (worker) => {
        // None serves the page yet, or this one already does: a first visit's own worker may be
        // told installed only after it has claimed the page.
        if (!container.controller || container.controller === worker || worker.state !== 'installed')
            return;
        if (used()) notice.offer(() => takeOver(worker));
        else worker.postMessage('konchoida-take-over');
    };
    const follow = (worker) => {
        if (worker.state === 'installed') waiting(worker);
        else worker.addEventListener('statechange', () => {
            if (worker.state === 'installed') waiting(worker);
        });
    };
    if (registration.waiting) waiting(registration.waiting);
    else if (registration.installing) follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
    setInterval(() => registration.update().catch(() => {}), kCheckMilliseconds);
}
