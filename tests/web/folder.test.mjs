// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page opened from a folder (file://, a USB stick, an unpacked archive): it works, or it
// says in Czech why not and how to serve the folder; never a blank form.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { browserForFile, engine, siteDir } from './lib/browser.mjs';

const browser = browserForFile({ open: false });

test('from a folder: the form\'s texts, and the page working or saying how to serve it', async () => {
    const { page } = browser.session;
    await page.goto(pathToFileURL(join(siteDir, 'index.html')).href, { waitUntil: 'load' });
    // The modules ran and the page started, or the notice shows once the page has loaded.
    await page.waitForFunction(() => document.readyState === 'complete' &&
        (document.documentElement.dataset.ready === 'true' || !document.getElementById('folder').hidden),
    { polling: 50 });
    const state = await page.evaluate(() => ({
        ready: document.documentElement.dataset.ready === 'true',
        notice: document.getElementById('folder').hidden ? null : document.getElementById('folder').textContent.replace(/\s+/g, ' ').trim(),
        labels: ['Label1', 'Button1', 'Button2'].map((id) => document.getElementById(id).textContent),
        title: document.title,
    }));
    console.log(`# ${engine} from a folder: ${state.ready ? 'the page works' : 'the notice shows'}`);
    assert.deepEqual(state.labels, ['Zadejte horní hodnotu parametru  t [1000] ', 'OK', 'Konec'], 'the form\'s texts');
    assert.equal(state.title, 'Konchoida Nicomédova');
    if (state.ready) {
        assert.equal(state.notice, null);
    } else {
        assert.equal(state.notice, 'Prohlížeč nespustí stránku otevřenou ze složky. Otevřete ve složce se ' +
            'stránkou terminál, spusťte python3 -m http.server 8000 a otevřete http://127.0.0.1:8000/.');
    }
    // What the browser says of the modules it refused is its own, not the page's errors.
    browser.session.errors.length = 0;
    browser.session.leaks.splice(0, browser.session.leaks.length,
                                 ...browser.session.leaks.filter((url) => !url.startsWith('file:')));
});
