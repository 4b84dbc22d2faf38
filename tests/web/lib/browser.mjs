// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Debian's Chromium, headless, with a profile of its own, and the site served beside it. No
// request may leave the site: Chromium resolves no other host, and every request that tries
// is recorded for the test to report.

import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serveSite } from './server.mjs';
import { readPng } from './images.mjs';

export const siteDir = process.env.KONCHOIDA_SITE;
export const renderTool = process.env.KONCHOIDA_RENDER;
const chromium = process.env.KONCHOIDA_CHROMIUM || '/usr/bin/chromium';

// Puppeteer's defaults that keep a hidden tab's timers at full pace; a page that must keep
// the window's pace when hidden is tested with them left out (`throttled`), as users run it.
const kUnthrottled = ['--disable-background-timer-throttling',
                      '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding'];

// `touch` makes a phone or tablet: a touch screen, a mobile viewport, a coarse pointer.
export async function startBrowser({ deviceScaleFactor = 1, width = 1024, height = 700,
                                     throttled = false, touch = false } = {}) {
    if (!siteDir) throw new Error('KONCHOIDA_SITE names no site');
    const server = await serveSite(siteDir);
    const profile = await mkdtemp(join(tmpdir(), 'konchoida-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        userDataDir: profile,
        ignoreDefaultArgs: throttled ? kUnthrottled : [],
        args: [
            '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-default-apps', '--disable-extensions', '--font-render-hinting=none',
            '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
        ],
        defaultViewport: { width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch },
    });
    const leaks = [];
    const errors = [];
    const watch = (page) => {
        page.on('request', (request) => {
            const url = request.url();
            if (!url.startsWith(server.origin + '/') && !/^(data|blob|about|chrome-error):/.test(url))
                leaks.push(url);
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
    const page = (await browser.pages())[0] || await browser.newPage();
    watch(page);
    return {
        browser, page, server, leaks, errors,
        async close() {
            await browser.close();
            await server.close();
            await rm(profile, { recursive: true, force: true });
        },
    };
}

// Opens the page afresh and waits until the core is ready behind it. Leaving a page that
// shows a picture asks first; here the answer is to leave.
export async function openPage(session, path = '/') {
    const { page } = session;
    const leave = (dialog) => (dialog.type() === 'beforeunload' ? dialog.accept() : undefined);
    page.on('dialog', leave);
    try {
        await page.goto(session.server.origin + path, { waitUntil: 'load' });
    } finally {
        page.off('dialog', leave);
    }
    await page.waitForSelector('html[data-ready="true"]');
}

export async function focusedId(page) {
    return page.evaluate(() => document.activeElement && document.activeElement.id);
}

// Types into the three fields as a user does: into the focused first field, then with Tab.
export async function enter(page, t, a, b) {
    await page.focus('#Edit1');
    await page.keyboard.type(t);
    await page.focus('#Edit2');
    await page.keyboard.type(a);
    await page.focus('#Edit3');
    await page.keyboard.type(b);
}

export async function announcements(page) {
    return page.$$eval('#announcer p', (lines) => lines.map((line) => line.textContent));
}

// Waits until the last curve is finished, the live region says so and the canvas shows it.
// The core is asked too: right after OK the live region still ends with the curve before; and
// the canvas is painted with the frame after the last tick.
export async function waitFinished(page, timeout = 60000) {
    await page.waitForFunction(() => {
        const last = document.querySelector('#announcer p:last-child');
        return last && last.textContent.endsWith(' je dokončena.') &&
            !window.konchoida.m_core.tracing() && !window.konchoida.m_picture.m_pending;
    }, { timeout, polling: 50 });
}

// The canvas's pixels as RGB rows (through a lossless PNG, the quickest way out of the page).
export async function canvasRgb(page) {
    const url = await page.$eval('#Image1', (canvas) => canvas.toDataURL('image/png'));
    return readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')).rgb;
}

// A short fingerprint of the canvas, taken in the page.
const fingerprint = () => {
    const canvas = document.getElementById('Image1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum = (sum * 31 + data[i] + data[i + 1] * 7) >>> 0;
    return sum;
};

// Waits until the canvas changes from what it shows now: the curve grows.
export async function waitForGrowth(page) {
    const now = await page.evaluate(fingerprint);
    await page.waitForFunction(`(${fingerprint})() !== ${now}`, { polling: 50 });
}

// Catches the page's downloads: `next()` resolves to the bytes and the suggested name of the
// next download that completes; `begun()` names every download begun so far, in order.
export async function catchDownloads(session) {
    const dir = await mkdtemp(join(tmpdir(), 'konchoida-downloads-'));
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
    const names = new Map();
    const waiting = [];
    const done = [];
    cdp.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
    cdp.on('Browser.downloadProgress', async (e) => {
        if (e.state !== 'completed') return;
        const item = { name: names.get(e.guid), bytes: await readFile(join(dir, e.guid)) };
        if (waiting.length) waiting.shift()(item);
        else done.push(item);
    });
    return {
        next: () => (done.length ? Promise.resolve(done.shift())
                                 : new Promise((resolve) => waiting.push(resolve))),
        pending: () => done.length,
        begun: () => [...names.values()],
        close: () => rm(dir, { recursive: true, force: true }),
    };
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
        try {
            assert.deepEqual(session.leaks, [], 'requests that left the site');
            assert.deepEqual(session.errors, [], 'errors in the page');
        } finally {
            await session.close();
        }
    });
    return holder;
}

// Presses a key, `times` times, with Shift held if asked.
export async function press(page, key, { times = 1, shift = false } = {}) {
    for (let i = 0; i < times; ++i) {
        if (shift) await page.keyboard.down('Shift');
        await page.keyboard.press(key);
        if (shift) await page.keyboard.up('Shift');
    }
}
