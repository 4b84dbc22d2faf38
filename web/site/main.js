// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the texts into their places and the focus into the first field at once,
// then the window's wiring, the core and the offline cache.

import * as texts from './texts.js';

// The modules run: folder.js need not say that they cannot.
document.documentElement.dataset.started = 'true';

for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = texts[element.dataset.text];
document.title = texts.windowTitle;
document.getElementById('pictureMenu').setAttribute('aria-label', texts.pictureMenuName);

// The window's first activation: the focus goes to the first field, once. By the script, not
// by the autofocus attribute, which a frame of another site refuses with a complaint.
const first = document.getElementById('Edit1');
if (document.activeElement !== first) first.focus();
performance.mark('konchoida-ready');

// The rest loads behind the focused field; a click that comes first waits for it.
const { Form } = await import('./form.js');
const form = new Form(document);
// For the tests and the curious: the page's parts, without a global of their own otherwise.
window.konchoida = form;
try {
    await form.start();
} finally {
    // The offline cache once the page works, so that it does not slow the first visit.
    if ('serviceWorker' in navigator && window.isSecureContext)
        registerOffline().catch((error) => console.warn(error));
}

// A release that came whole while an older one served this page takes over at once if nothing
// has been typed or pressed yet: the page reloads into it. Otherwise it waits until no page of
// the old release is open, so that no page ever runs files of two releases.
async function registerOffline() {
    const registration = await navigator.serviceWorker.register('sw.js');
    let touched = false;
    for (const kind of ['keydown', 'pointerdown', 'input'])
        document.addEventListener(kind, () => { touched = true; }, { capture: true, once: true });
    const takeOver = (worker) => {
        if (touched || !navigator.serviceWorker.controller) return;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (!touched) window.location.reload();
        }, { once: true });
        worker.postMessage('konchoida-take-over');
    };
    if (registration.waiting) takeOver(registration.waiting);
    registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
            if (worker.state === 'installed') takeOver(worker);
        });
    });
}
