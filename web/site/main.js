// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the texts into their places, the focus into the first field at once, then
// the core, the window's wiring and the offline cache.

import * as texts from './texts.js';
import { Form } from './form.js';

for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = texts[element.dataset.text];
document.title = texts.windowTitle;
document.getElementById('Image1').setAttribute('aria-label', texts.pictureName);
document.getElementById('pictureMenu').setAttribute('aria-label', texts.pictureMenuName);

// The window's first activation: the focus goes to the first field, once (the field's
// autofocus has mostly done it already).
const first = document.getElementById('Edit1');
if (document.activeElement !== first) first.focus();
performance.mark('konchoida-ready');

// The controls answer at once; what they ask of the core waits for it to load.
const form = new Form(document);
form.start().catch((error) => {
    console.error(error);
});

if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));

// For the tests and the curious: the page's parts, without a global of their own otherwise.
window.konchoida = form;
