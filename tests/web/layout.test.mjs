// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as its users see it, in each engine, at the sizes they use: a laptop's screen, a
// phone, a tablet and 200 % zoom. Nothing scrolls sideways, no control leaves the viewport or
// covers another, the picture's menu and the boxes open inside the viewport, the buttons are
// drawn as buttons that can be pressed, and a picture fitted to a phone's width keeps its
// 1-px lines.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { engineTest, enter, press, waitFinished, withPage } from './lib/browser.mjs';
import { readPng } from './lib/images.mjs';


const screens = [
    { name: 'laptop 1366x768', width: 1366, height: 768 },
    { name: 'phone 390x844', width: 390, height: 844, touch: true },
    { name: 'tablet 820x1180', width: 820, height: 1180, touch: true },
    { name: '200 % zoom on 1366x768', width: 683, height: 384, deviceScaleFactor: 2 },
];

// The form's controls and the picture, as the user sees them.
const kControls = ['Label2', 'Label3', 'Label5', 'GroupBox1', 'Label1', 'Edit1', 'Label4', 'Edit2',
                   'Label6', 'Edit3', 'Label7', 'Button4', 'Button3', 'Button1', 'Label8', 'Button2',
                   'Label9', 'pictureFit', 'Image1'];

// What is wrong with the layout now: the page wider than the viewport, a control beyond its
// left or right edge or beyond its group's frame, two controls over each other.
const layoutFaults = (page) => page.evaluate((ids) => {
    const faults = [];
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > width)
        faults.push(`the page is ${document.documentElement.scrollWidth} px wide in ${width}`);
    const shown = ids.map((id) => document.getElementById(id))
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => ({ id: e.id, box: e.getBoundingClientRect(), inGroup: e.parentElement.id === 'GroupBox1' }));
    const group = document.getElementById('GroupBox1').getBoundingClientRect();
    const slack = 0.5;
    for (const { id, box, inGroup } of shown) {
        if (box.left < -slack || box.right > width + slack)
            faults.push(`${id} from ${box.left} to ${box.right}`);
        if (inGroup && (box.left < group.left - slack || box.right > group.right + slack ||
                        box.bottom > group.bottom + slack))
            faults.push(`${id} beyond its group`);
    }
    for (let i = 0; i < shown.length; ++i) {
        for (let j = i + 1; j < shown.length; ++j) {
            const [a, b] = [shown[i], shown[j]];
            if (a.id === 'GroupBox1' && b.inGroup) continue;
            const x = Math.min(a.box.right, b.box.right) - Math.max(a.box.left, b.box.left);
            const y = Math.min(a.box.bottom, b.box.bottom) - Math.max(a.box.top, b.box.top);
            if (x > slack && y > slack) faults.push(`${a.id} over ${b.id}`);
        }
    }
    return faults;
}, kControls);

// Where an open menu or box lies beyond the viewport.
const outsideViewport = (page, selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5
        ? `${r.left},${r.top} to ${r.right},${r.bottom} in ${innerWidth}x${innerHeight}` : null;
});

for (const screen of screens) {
    test(`${screen.name}: nothing sideways, nothing covered, the menu and the boxes in view`, async () => {
        await withPage(screen, async (page) => {
            assert.deepEqual(await layoutFaults(page), [], 'at start');
            await enter(page, '100', '1000', '50');
            await page.click('#Button1');
            await waitFinished(page);
            assert.deepEqual(await layoutFaults(page), [], 'with a picture');

            await page.focus('#Button1');
            await press(page, 'F10', { shift: true });
            await page.waitForSelector('#pictureMenu:not([hidden])');
            assert.equal(await outsideViewport(page, '#pictureMenu'), null, 'the menu');
            await page.keyboard.press('Escape');

            await page.$eval('#Edit2', (e) => { e.value = 'x'; });
            await page.click('#Button1');
            await page.waitForSelector('#infoBox[open]');
            assert.equal(await outsideViewport(page, '#infoBox'), null, 'the information box');
            await page.click('#infoBox .box-ok');
            await page.waitForFunction(() => !document.getElementById('infoBox').open);
            assert.deepEqual(await layoutFaults(page), [], 'after the box');
        });
    });
}

// A grey label on a pale face reads as a button that cannot be pressed: every button of the
// page and of its boxes has a black label on an opaque face, in every engine.
test('the buttons: black labels on an opaque face, the fields white with a plain border', async () => {
    await withPage({}, async (page) => {
        const looks = await page.evaluate(() => {
            const opaque = (colour) => !/rgba\(.*, 0\)$/.test(colour) && colour !== 'transparent';
            return [...document.querySelectorAll('button, input')].map((e) => {
                const style = getComputedStyle(e);
                return [e.id || e.className || e.textContent || e.parentElement.id, style.color,
                        opaque(style.backgroundColor), style.borderTopLeftRadius];
            });
        });
        for (const [name, colour, face, radius] of looks) {
            assert.equal(colour, 'rgb(0, 0, 0)', `${name}: its label`);
            assert.ok(face, `${name}: its face`);
            if (name.startsWith('Edit')) assert.equal(radius, '0px', `${name}: its corners`);
        }
    });
});

// Shrunk to a phone's width, the picture is smoothed, not sampled: its 1-px axes stay on the
// screen (sampling drops every third column and row, and with them, here, the vertical axis,
// as WebKitGTK does with a canvas that CSS shrinks).
test('a phone: the fitted picture keeps its 1-px axes on the screen', async () => {
    await withPage({ width: 390, height: 844, touch: true }, async (page) => {
        await enter(page, '100', '1000', '50');
        await page.click('#Button1');
        await waitFinished(page);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const box = await page.$eval('#Image1', (c) => {
            c.scrollIntoView();
            return c.getBoundingClientRect().toJSON();
        });
        assert.ok(box.width < 545, 'the picture is fitted');
        const scale = box.width / 545;
        const shot = readPng(Buffer.from(await page.screenshot()));
        const at = (x, y) => {
            const i = (y * shot.width + x) * 3;
            return [shot.rgb[i], shot.rgb[i + 1], shot.rgb[i + 2]];
        };
        // Yellow over white leaves the blue channel lower: look around each axis's place.
        const yellowish = ([r, g, b]) => r > 200 && g > 200 && b < 235;
        const axisX = box.left + (272 + 0.5) * scale;
        const axisY = box.top + (296 + 0.5) * scale;
        for (const y of [box.top + 40, box.top + 150, box.bottom - 40].map(Math.round)) {
            const near = [-2, -1, 0, 1, 2].map((d) => at(Math.round(axisX) + d, y));
            assert.ok(near.some(yellowish), `the vertical axis at row ${y}: ${JSON.stringify(near)}`);
        }
        for (const x of [box.left + 20, box.right - 20].map(Math.round)) {
            const near = [-2, -1, 0, 1, 2].map((d) => at(x, Math.round(axisY) + d));
            assert.ok(near.some(yellowish), `the horizontal axis at column ${x}: ${JSON.stringify(near)}`);
        }
        // At its own pixels the picture itself is seen, and nothing over it.
        const covered = () => page.evaluate(() => {
            const picture = document.getElementById('Image1').getBoundingClientRect();
            const top = document.elementFromPoint(picture.left + 10, picture.top + 10);
            return top && top.id;
        });
        await page.click('#pictureFit');
        assert.equal(await page.$eval('#pictureView', (v) => v.hidden), true, 'no copy at its own pixels');
        await page.click('#pictureFit');
        assert.equal(await page.$eval('#pictureView', (v) => v.hidden), false, 'the copy, fitted again');
        assert.equal(await covered(), 'Image1', 'the picture takes the pointer under its copy');
    });
});

// At a fractional ratio the picture is a fraction of a CSS pixel wider than a whole number
// (570.4 px at 1.25): on a wide screen it still has its own place, at 440, 16, with no toggle
// above it and nothing fitted.
for (const ratio of [1.25, 1.5]) {
    engineTest(`device pixel ratio ${ratio} on a wide screen: the picture at its place, not fitted`,
               { needs: ['fractionalDevicePixelRatio'] }, async () => {
        await withPage({ width: 1280, height: 1024, deviceScaleFactor: ratio }, async (page) => {
            await enter(page, '100', '1000', '50');
            await page.click('#Button1');
            await waitFinished(page);
            const seen = await page.evaluate(() => {
                const box = document.getElementById('Image1').getBoundingClientRect();
                return {
                    toggle: !document.getElementById('pictureFit').hidden,
                    fitted: document.getElementById('pictureArea').classList.contains('fitted'),
                    place: [box.left, box.top],
                };
            });
            assert.deepEqual(seen, { toggle: false, fitted: false, place: [440, 16] });
        });
    });
}
