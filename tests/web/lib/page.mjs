// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests do with the page, the same in every engine: open it, leave it, hide it, type
// into it, press its keys, wait for its curve, read its canvas, its live region and its
// accessibility.

import { kAxePath } from './server.mjs';
import { readPng } from './images.mjs';

// Hides the session's page as a user does who puts something else in front of it, with the
// browser's own throttling of what is hidden; resolves, once the page is hidden, to a function
// that shows it again. Chromium and Firefox hide a tab behind another tab in front; WebKitGTK's
// MiniBrowser opens new tabs and windows beside the page without hiding it, and its window is
// minimised instead.
export async function hidePage(session) {
    const { page } = session;
    let show;
    if (session.engine === 'webkit') {
        await page.minimize();
        show = () => page.restore();
    } else {
        const other = await session.browser.newPage();
        await other.bringToFront();
        show = async () => {
            await page.bringToFront();
            await other.close();
        };
    }
    await page.waitForFunction(() => document.visibilityState === 'hidden', { polling: 50 });
    return show;
}

// Goes to `url` as a user who leaves the page: leaving a page that shows a picture asks
// first, and here the answer is to leave.
export async function leaveFor(page, url) {
    const leave = (dialog) => (dialog.type() === 'beforeunload' ? dialog.accept() : undefined);
    page.on('dialog', leave);
    try {
        await page.goto(url, { waitUntil: 'load' });
    } finally {
        page.off('dialog', leave);
    }
}

// Opens the page afresh and waits until the core is ready behind it.
export async function openPage(session, path = '/') {
    await leaveFor(session.page, session.server.origin + path);
    await session.page.waitForSelector('html[data-ready="true"]');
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

// Waits until the last curve is finished, the live region says so (with `last`, in those
// words) and the canvas shows it. The page's timer is asked too: right after OK, until the
// new curve's first tick, the live region still ends with the curve before and the core's
// phase is not yet tracing, but the timer already runs. The canvas is painted with the frame
// after the last tick: nothing may be waiting for that frame.
export async function waitFinished(page, { timeout = 60000, last = null } = {}) {
    await page.waitForFunction((words) => {
        const line = document.querySelector('#announcer p:last-child');
        const form = window.konchoida;
        return line !== null && (words === null ? line.textContent.endsWith(' je dokončena.')
                                                : line.textContent === words) &&
            form.m_timer === null && !form.m_core.tracing() && !form.m_picture.m_pending;
    }, { timeout, polling: 50 }, last);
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

// How many elements the engine's own accessibility tree gives the accessible name `name`
// (Chromium's through its DevTools protocol, Firefox's through WebDriver BiDi's locateNodes,
// WebKit's element by element through W3C WebDriver's computed label and role).
export async function accessibleNamed(page, name) {
    if (page.elementsNamed) return page.elementsNamed(name);
    return (await page.$$(`::-p-aria([name=${JSON.stringify(name)}])`)).length;
}

// The accessibility rules axe-core checks, run in the page (the same in every engine), loaded
// from the test server as one of the site's own scripts, which the site's policy allows:
// each violation as "rule: the elements".
export async function violations(page) {
    return page.evaluate(async (src) => {
        if (!window.axe) {
            await new Promise((resolve, reject) => {
                const script = document.createElement('script');
                script.src = src;
                script.onload = resolve;
                script.onerror = () => reject(new Error(`${src} did not load`));
                document.head.append(script);
            });
        }
        const results = await window.axe.run(document);
        return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    }, kAxePath);
}

// Presses a key, `times` times, with Shift held if asked.
export async function press(page, key, { times = 1, shift = false } = {}) {
    for (let i = 0; i < times; ++i) {
        if (shift) await page.keyboard.down('Shift');
        await page.keyboard.press(key);
        if (shift) await page.keyboard.up('Shift');
    }
}
