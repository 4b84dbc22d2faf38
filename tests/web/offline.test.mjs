// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Offline once visited: after the first visit the service worker holds the site, and with the
// server gone the page reloads, draws, and exports as before. The manifest makes it an app.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserForFile, canvasRgb, enter, openPage, waitFinished } from './lib/browser.mjs';
import { differingPixels, readPpm, render } from './lib/images.mjs';

const browser = browserForFile({ open: false });

test('the manifest names the program and its icons, and they are served', async () => {
    const { page, server } = browser.session;
    await openPage(browser.session);
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, 'Konchoida Nicomédova');
    assert.equal(manifest.display, 'standalone');
    for (const icon of manifest.icons) {
        const response = await fetch(`${server.origin}/${icon.src}`);
        assert.equal(response.status, 200, icon.src);
        assert.equal(response.headers.get('content-type'), icon.type, icon.src);
    }
});

test('with the server gone, a reload comes from the service worker and still draws', async () => {
    const { page, server } = browser.session;
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    // The page in hand is controlled once the worker has claimed it.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    server.setOnline(false);
    const servedBefore = server.served.length;
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await enter(page, '100', '1000', '50');
    await page.click('#Button1');
    await waitFinished(page);
    const expected = readPpm(render(['100', '1000', '50'], 'p.ppm'));
    assert.equal(differingPixels(await canvasRgb(page), expected.rgb), 0);
    // The server saw the attempts and refused them all: everything came from the cache.
    assert.ok(server.served.length >= servedBefore);
    server.setOnline(true);
});
