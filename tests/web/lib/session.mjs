// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One test's browser: the site served, a profile of its own, the engine started in it, and
// every request that left the site and every error of the page recorded; and the browser that
// the tests of a file share.

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { serveSite } from './server.mjs';
import { engine, siteDir } from './engine.mjs';
import { launch, outside, returnKeyForEnter, takeRecord, touchWithAzimuth, xKeysForFirefox } from './launch.mjs';
import { openPage } from './page.mjs';

// `touch` makes a phone or tablet: a touch screen, a mobile viewport, a coarse pointer.
// `clipboard` lets the test's own scripts read and write the clipboard of the site's pages, as
// a user's paste and copy do. `timesFrames`: the test times the page's frames, which are then
// kept from the engine's own stalls that no page causes (see the WebKit launch).
export async function startBrowser({ deviceScaleFactor = 1, width = 1024, height = 700,
                                     throttled = false, touch = false, clipboard = false,
                                     timesFrames = false } = {}) {
    if (!siteDir) throw new Error('KONCHOIDA_SITE names no site');
    const server = await serveSite(siteDir);
    const profile = await mkdtemp(join(tmpdir(), `konchoida-${engine}-`));
    const leaks = [];
    const errors = [];
    let browser;
    try {
        browser = await launch({ width, height, deviceScaleFactor, throttled, touch, clipboard,
                                 timesFrames }, profile, leaks, errors, () => server.origin);
    } catch (error) {
        // The server would hold the test run open.
        await server.close();
        await rm(profile, { recursive: true, force: true });
        throw error;
    }
    if (engine === 'webkit') {
        const { page } = browser;
        return {
            browser, page, server, leaks, errors, engine,
            async close() {
                await browser.page.evaluate(takeRecord).then((record) => {
                    errors.push(...record.errors);
                    leaks.push(...record.requests.filter((url) => outside(server.origin, url)));
                }).catch(() => {});
                await browser.close();
                await server.close();
                await rm(profile, { recursive: true, force: true });
            },
        };
    }
    const watch = (page) => {
        page.on('request', (request) => {
            if (outside(server.origin, request.url())) leaks.push(request.url());
        });
        page.on('pageerror', (error) => errors.push(String(error)));
        page.on('console', (message) => {
            if (message.type() === 'error') errors.push(message.text());
        });
    };
    browser.on('targetcreated', async (target) => {
        const page = await target.page().catch(() => null);
        if (page) watch(page);
    });
    // Firefox's first tab never has the focus when driven over BiDi (a focused button there
    // does not answer Enter); a tab opened by the driver has it.
    const first = (await browser.pages())[0];
    const page = engine === 'firefox' || !first ? await browser.newPage() : first;
    if (engine === 'firefox' && first) await first.close();
    watch(page);
    if (clipboard && engine === 'chromium') {
        await browser.defaultBrowserContext().overridePermissions(
            server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    }
    if (engine === 'firefox') {
        returnKeyForEnter(page.keyboard);
        xKeysForFirefox(page, browser.konchoidaDisplay);
        touchWithAzimuth(page);
        // Firefox gives the first page the window's size, not the viewport asked for.
        await page.setViewport({ width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch });
    }
    return {
        browser, page, server, leaks, errors, engine,
        async close() {
            await browser.close();
            await server.close();
            await rm(profile, { recursive: true, force: true });
        },
    };
}

// One browser for one test: the page opened, `body` run with it, then each request that left
// the site and each error of the page failing the test.
export async function withPage(options, body) {
    const session = await startBrowser(options);
    try {
        await openPage(session);
        await body(session.page, session);
        assert.deepEqual(session.leaks, [], 'requests that left the site');
        assert.deepEqual(session.errors, [], 'errors in the page');
    } finally {
        await session.close();
    }
}

// One browser for the tests of a file: started before them (the page opened unless `open` is
// false), and closed after them, each request that left the site failing the file.
export function browserForFile({ open = true, ...options } = {}) {
    let started;
    // `ready` resolves to the session once it is there, for further set-up of the file's own.
    const holder = { ready: new Promise((resolve) => { started = resolve; }) };
    before(async () => {
        holder.session = await startBrowser(options);
        if (open) await openPage(holder.session);
        started(holder.session);
    });
    after(async () => {
        const { session } = holder;
        if (!session) return;
        try {
            assert.deepEqual(session.leaks, [], 'requests that left the site');
            assert.deepEqual(session.errors, [], 'errors in the page');
        } finally {
            await session.close();
        }
    });
    return holder;
}
