// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Nicomedes' construction over the page's picture and the curves' descriptions: off at the
// start, the canvas at every tick looked at the tool's --construction picture of the same
// ticks, the live region and the dialog with the core's words.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { announcements, browserForFile, canvasRgb, enter, press, waitFinished } from './lib/browser.mjs';
import { differingPixels, readPpm, render } from './lib/images.mjs';

const browser = browserForFile();

const tool = (...args) => readPpm(render(args, 'picture.ppm')).rgb;

// Chooses an item of the picture's menu from the keyboard, by its text.
async function choose(page, text) {
    await press(page, 'F10', { shift: true });
    await page.waitForFunction(() => !document.getElementById('pictureMenu').hidden);
    for (let i = 0; i < 12; ++i) {
        const focused = await page.evaluate(() => document.activeElement.textContent);
        if (focused === text) break;
        await press(page, 'ArrowDown');
    }
    assert.equal(await page.evaluate(() => document.activeElement.textContent), text);
    await press(page, 'Enter');
}

test('off at the start: the menu offers it unchecked, and the picture is the tool\'s', async () => {
    const { page } = browser.session;
    const state = await page.$eval('[data-action="construction"]', (item) => ({
        role: item.getAttribute('role'),
        checked: item.getAttribute('aria-checked'),
        text: item.textContent,
        offered: !document.querySelector('[data-action="gif-construction"]').hidden,
    }));
    assert.deepEqual(state, { role: 'menuitemcheckbox', checked: 'false',
                              text: 'Ukázat konstrukci', offered: false });
    await enter(page, '30', '-100', '20');
    await page.click('#Button1');
    await waitFinished(page);
    assert.equal(differingPixels(await canvasRgb(page), tool('30', '-100', '20')), 0);
});

test('at every tick the canvas is the tool\'s picture with the construction', async () => {
    const { page } = browser.session;
    // Chosen while the finished picture is there, whose items can be chosen.
    await choose(page, 'Ukázat konstrukci');
    assert.equal(await page.$eval('[data-action="construction"]',
                                  (item) => item.getAttribute('aria-checked')), 'true');
    assert.equal(await page.$eval('[data-action="gif-construction"]', (item) => item.hidden),
                 false);
    // The test gives the ticks itself.
    await page.evaluate(() => {
        const form = window.konchoida;
        form.stopTimer();
        form.updateTimer = () => {};
    });
    await page.click('#Button3');
    await enter(page, '300', '-1000', '50');
    await page.click('#Button1');
    let done = 0;
    for (const ticks of [0, 1, 150, 299, 450, 599, 600]) {
        await page.evaluate((n) => {
            const form = window.konchoida;
            for (let i = 0; i < n; ++i) {
                form.m_core.tick();
                form.afterCoreChanged();
            }
            form.m_picture.paintNow();
        }, ticks - done);
        done = ticks;
        const expected = tool('--ticks', String(ticks), '--construction', '300', '-1000', '50');
        assert.equal(differingPixels(await canvasRgb(page), expected), 0, `after ${ticks} ticks`);
    }
    // The picture's own pixels, which the downloads take, stay without it.
    const png = await page.evaluate(() => window.konchoida.m_core.exportPng().length);
    assert.ok(png > 0);
    // A further tick: the finished curve, told with its description.
    await page.evaluate(() => {
        const form = window.konchoida;
        form.m_core.tick();
        form.afterCoreChanged();
        form.m_picture.paintNow();
    });
    const told = await announcements(page);
    assert.match(told.at(-1), /^Křivka a = -1000, b = 50, t od -300 do 300 je dokončena\. a = -1000/);
    assert.match(told.at(-1), /smyčka přes pól, kterým prochází při t = ±998\.75/);
    const description = await page.$eval('#Image1', (e) =>
        document.getElementById(e.getAttribute('aria-describedby')).textContent);
    assert.match(description, /asymptota y = 50/);

    // Taken away, the canvas is the plain picture again.
    await choose(page, 'Ukázat konstrukci');
    await page.evaluate(() => window.konchoida.m_picture.paintNow());
    assert.equal(differingPixels(await canvasRgb(page), tool('300', '-1000', '50')), 0);
});

test('"Popis křivek" shows every curve\'s description in the dialog', async () => {
    const { page } = browser.session;
    await choose(page, 'Popis křivek');
    await page.waitForSelector('#infoBox[open]');
    const text = await page.$eval('#infoText', (e) => e.textContent);
    assert.match(text, /^a = -1000, b = 50, t od -300 do 300: vnitřní větev/);
    assert.match(text, /t = ±998\.75 \(vykreslený rozsah t je nezahrnuje\)/);
    await press(page, 'Enter');
    await page.waitForFunction(() => !document.querySelector('#infoBox[open]'));
});
