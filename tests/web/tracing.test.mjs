// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The road of a graph from the keyboard alone: typing, OK, the curve growing segment by
// segment, its pixels against konchoida-render's, what a screen reader hears, a further graph
// over it, and starting over.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    announcements, browserForFile, canvasRgb, focusedId, press, waitFinished, waitForGrowth,
} from './lib/browser.mjs';
import { differingPixels, readPng, readPpm, render } from './lib/images.mjs';

const browser = browserForFile();

const tool = (...args) => readPpm(render(args, 'picture.ppm'));

// The canvas as the screen shows it, at device pixel ratio 1.
async function screenRgb(page) {
    const box = await page.$eval('#Image1', (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height };
    });
    const png = await page.screenshot({ clip: box, captureBeyondViewport: true });
    return readPng(Buffer.from(png)).rgb;
}

test('the recommended curve from the keyboard, as docs/using.md tells it', async () => {
    const { page } = browser.session;
    assert.equal(await focusedId(page), 'Edit1');
    await page.keyboard.type('1000');
    await press(page, 'Tab', { times: 3 });
    await page.keyboard.type('1000');
    await press(page, 'Tab');
    await page.keyboard.type('50');
    await press(page, 'Tab', { times: 3, shift: true });
    assert.equal(await focusedId(page), 'Button1');
    await press(page, 'Enter');

    // Shown at once with its axes; the curve grows a segment per 10 ms, not all at once.
    await page.waitForFunction(() => !document.getElementById('Image1').hidden);
    await waitForGrowth(page);
    const later = await canvasRgb(page);
    const finishedPicture = tool('1000', '1000', '50');
    assert.ok(differingPixels(later, finishedPicture.rgb) > 0, 'grows, not all at once');
    assert.deepEqual(await announcements(page),
                     ['Kreslí se křivka a = 1000, b = 50, t od -1000 do 1000.']);
    await waitFinished(page);

    assert.equal(differingPixels(await canvasRgb(page), finishedPicture.rgb), 0, 'canvas');
    assert.equal(differingPixels(await screenRgb(page), finishedPicture.rgb), 0, 'on the screen');
    assert.deepEqual(await announcements(page), [
        'Kreslí se křivka a = 1000, b = 50, t od -1000 do 1000.',
        'Křivka a = 1000, b = 50, t od -1000 do 1000 je dokončena.',
    ]);
    const picture = await page.$eval('#Image1', (e) => ({
        role: e.getAttribute('role'),
        name: e.getAttribute('aria-label'),
        description: document.getElementById(e.getAttribute('aria-describedby')).textContent,
    }));
    assert.deepEqual(picture, {
        role: 'img',
        name: 'Obrázek konchoidy',
        description: 'Nakreslená křivka: a = 1000, b = 50, t od -1000 do 1000, dokončena.',
    });
    assert.equal(await focusedId(page), 'Button1', 'the focus stays on OK');
});

test('Přidat další graf: a and b emptied, the focus in a, the next curve over the first', async () => {
    const { page } = browser.session;
    await page.focus('#Button4');
    await page.keyboard.press('Enter');
    assert.equal(await focusedId(page), 'Edit2');
    assert.deepEqual(await page.$$eval('input', (f) => f.map((e) => e.value)), ['1000', '', '']);
    await page.keyboard.type('-500');
    await page.keyboard.press('Tab');
    await page.keyboard.type('30');
    await page.click('#Button1');
    // The first curve's end is the last thing told until the second one's first tick: wait
    // for the second one's own end, and for the frame that paints it.
    await waitFinished(page, { last: 'Křivka a = -500, b = 30, t od -1000 do 1000 je dokončena.' });
    const both = tool('1000', '1000', '50', '-500', '30');
    assert.equal(differingPixels(await canvasRgb(page), both.rgb), 0);
    assert.equal((await announcements(page)).at(-1),
                 'Křivka a = -500, b = 30, t od -1000 do 1000 je dokončena.');
    assert.equal(await page.$eval('#pictureDescription', (e) => e.textContent),
                 'Nakreslené křivky: a = 1000, b = 50, t od -1000 do 1000, dokončena; ' +
                 'a = -500, b = 30, t od -1000 do 1000, dokončena.');
});

test('Nové zadání while tracing: stops, wipes and hides the picture, empties the fields', async () => {
    const { page } = browser.session;
    await page.focus('#Button4');
    await page.keyboard.press('Enter');
    await page.keyboard.type('7');
    await page.keyboard.press('Tab');
    await page.keyboard.type('12.5');
    await page.click('#Button1');
    await page.waitForFunction(() => document.querySelector('#announcer p:last-child')
        .textContent.startsWith('Kreslí se křivka a = 7,'));
    await page.click('#Button3');
    assert.equal(await focusedId(page), 'Edit1');
    assert.deepEqual(await page.$$eval('input', (f) => f.map((e) => e.value)), ['', '', '']);
    // Hidden with the next frame, as the wiped picture is painted.
    await page.waitForFunction(() => document.getElementById('Image1').hidden);
    assert.equal(await page.$eval('#pictureDescription', (e) => e.textContent),
                 'Zatím není nakreslena žádná křivka.');
    assert.deepEqual(await announcements(page), [], 'what was told of the wiped curves withdrawn');
    // Nothing more is drawn: the next picture starts white.
    await page.keyboard.type('5');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.type('1');
    await page.keyboard.press('Tab');
    await page.keyboard.type('-20');
    await page.click('#Button1');
    await waitFinished(page);
    assert.equal(differingPixels(await canvasRgb(page), tool('5', '1', '-20').rgb), 0);
});
