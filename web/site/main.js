// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the texts into their places and the focus into the first field at once,
// then the window's wiring, the core and the offline cache.

import * as texts from './texts.js';

// The modules run: folder.js need not say that they cannot.
document.documentElement.dataset.started = 'true';

// Whether the page is in use: typed into, pressed or clicked, from its very start, so that
// what is typed while the core loads counts too. A page in use is never reloaded under its user.
let used = false;
for (const kind of ['keydown', 'pointerdown', 'input'])
    document.addEventListener(kind, () => { used = true; }, { capture: true, once: true });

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
    // The offline cache and its releases once the page works, so that it does not slow the
    // first visit (newrelease.js).
    if ('serviceWorker' in navigator && window.isSecureContext) {
        import('./newrelease.js')
            .then(({ followReleases }) => followReleases(document, form, () => used))
            .catch((error) => console.warn(error));
    }
}
