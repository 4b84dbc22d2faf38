// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The boxes: a rejected entry's message, the error report of a failing command or tick (once
// per failing state), the tracing going on behind a box, and the focus coming back.

import { beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import {
    announcements, browserForFile, canvasRgb, enter, focusedId, openPage, waitFinished,
    waitForGrowth,
} from './lib/browser.mjs';
import { differingPixels, readPpm, render } from './lib/images.mjs';

const browser = browserForFile({ open: false });
beforeEach(async () => {
    await openPage(browser.session);
    // Counts every box that opens, to show that a failing state is reported once.
    await browser.session.page.evaluate(() => {
        window.boxesOpened = [];
        for (const dialog of document.querySelectorAll('dialog')) {
            new MutationObserver(() => {
                if (dialog.open) window.boxesOpened.push(dialog.id + ': ' + dialog.querySelector('.box-text').textContent);
            }).observe(dialog, { attributes: true, attributeFilter: ['open'] });
        }
    });
});

const tool = (...args) => readPpm(render(args, 'picture.ppm'));

async function openBox(page) {
    await page.waitForSelector('#infoBox[open]');
    return page.$eval('#infoBox', (d) => ({
        title: d.querySelector('.box-title').textContent,
        text: d.querySelector('.box-text').textContent,
        focused: document.activeElement.textContent,
        modal: d.matches(':modal'),
    }));
}

const rejected = [
    ['empty t', ['', '1000', '50'], 't musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.'],
    ['comma in t', ['1,5', '1000', '50'], 't musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.'],
    ['decimal a', ['1000', '1000.0', '50'], 'a musí být celé číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.'],
    ['zero b', ['1000', '1000', '0e7'], 'b musí být nenulové číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.'],
    ['b too small', ['1000', '1000', '1e-400'], 'b musí být nenulové číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.'],
];
for (const [name, fields, message] of rejected) {
    test(`rejected entry: ${name}`, async () => {
        const { page } = browser.session;
        await enter(page, ...fields);
        await page.focus('#Button1');
        await page.keyboard.press('Enter');
        assert.deepEqual(await openBox(page), { title: 'konchoida', text: message, focused: 'OK', modal: true });
        // The page behind takes no input: a click on "Nové zadání" empties nothing.
        const button = await page.$eval('#Button3', (b) => {
            const r = b.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        await page.mouse.click(button.x, button.y);
        assert.deepEqual(await page.$$eval('input', (f) => f.map((e) => e.value)), fields);
        await page.keyboard.press('Escape');
        await page.waitForSelector('#infoBox:not([open])');
        assert.equal(await focusedId(page), 'Button1', 'the focus back on OK');
        assert.deepEqual(await page.evaluate(() => window.boxesOpened), [`infoBox: ${message}`]);
    });
}

test('a rejected a after a graph: the line y = b is traced behind the box, during and after it', async () => {
    const { page } = browser.session;
    await enter(page, '200', '1000', '50');
    await page.click('#Button1');
    await waitFinished(page);
    await page.click('#Button4');
    await page.keyboard.type('abc');
    await page.click('#Button1');
    await openBox(page);
    await page.waitForFunction(() => document.querySelector('#announcer p:last-child')
        .textContent.startsWith('Kreslí se křivka a = 0, b = 50'));
    await waitForGrowth(page);
    assert.equal(await page.$eval('#infoBox', (d) => d.open), true, 'the line grows behind the box');
    await page.keyboard.press('Enter');
    await waitFinished(page);
    // a = 0 with b = 50: the line five pixels above the centre, drawn in black over the first
    // curve without new axes (the tool's second graph would draw them again).
    const expected = tool('200', '1000', '50');
    const line = tool('200', '0', '50');
    for (let i = 0; i < line.rgb.length; i += 3) {
        if (line.rgb[i] === 0 && line.rgb[i + 1] === 0 && line.rgb[i + 2] === 0)
            expected.rgb[i] = expected.rgb[i + 1] = expected.rgb[i + 2] = 0;
    }
    assert.equal(differingPixels(await canvasRgb(page), expected.rgb), 0);
});

// A curve that fails at its first segment is told as stopped, as the window tells it; an OK
// that fails starts no curve.
const stopped = 'Kreslení křivky a = 1000, b = 50, t od minus nekonečno do nekonečno se zastavilo.';
const failures = [
    ['a tick that fails: infinite upper bound', ['1e5120', '1000', '50'], 'Invalid floating point operation.', true, [stopped]],
    ['OK that overflows: t too large for a double', ['1e400', '1000', '50'], 'Floating point overflow.', false, []],
];
for (const [name, fields, text, shown, heard] of failures) {
    test(`error report, once: ${name}`, async () => {
        const { page } = browser.session;
        await enter(page, ...fields);
        await page.click('#Button1');
        const box = await openBox(page);
        assert.deepEqual(box, { title: 'konchoida', text, focused: 'OK', modal: true });
        assert.equal(await page.$eval('#infoBox .box-icon', (i) => i.classList.contains('stop')), true);
        assert.equal(await page.$eval('#Image1', (c) => !c.hidden), shown, 'the picture');
        await page.keyboard.press('Enter');
        // The failing state stays, and is not reported again: the timer, the only other way to a
        // report, has stopped.
        await page.waitForFunction(() => window.konchoida.m_timer === null);
        assert.deepEqual(await page.evaluate(() => window.boxesOpened), [`infoBox: ${text}`]);
        assert.deepEqual(await announcements(page), heard, 'the live region');
        assert.equal(await page.$('dialog[open]'), null);
        assert.equal(await focusedId(page), 'Button1');
        // A command gives the failing state another chance, and another report.
        await page.click('#Button1');
        await openBox(page);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.konchoida.m_timer === null);
        assert.equal((await page.evaluate(() => window.boxesOpened)).length, 2);
        assert.deepEqual(await announcements(page), [...heard, ...heard], 'each failing curve told');
    });
}
