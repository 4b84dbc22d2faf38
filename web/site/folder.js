// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A classic script, which a browser runs also where it refuses the page's modules: opened from
// a folder (file://), Chromium and WebKit run none of them, and the page's module script then
// tells its error. The notice in the page says so and how to serve the folder. The page's
// load is no sign: WebKit may fire it before the modules have run.

const notice = document.getElementById('folder');
const module = document.querySelector('script[type="module"]');
if (notice && module) module.addEventListener('error', () => { notice.hidden = false; });
