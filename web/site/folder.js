// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A classic script, which a browser runs also where it refuses the page's modules: opened from
// a folder (file://), Chromium runs none of them. Once the page has loaded without its modules
// having started, the notice in the page says so and how to serve the folder.

window.addEventListener('load', () => {
    if (document.documentElement.dataset.started) return;
    const notice = document.getElementById('folder');
    if (notice) notice.hidden = false;
});
