// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Phones, tablets and zoom: a long press on the picture opens its menu (also where the browser
// sends no contextmenu for it, as Safari on iOS), every target is at least 24 px, a phone sees
// the picture whole, fitted to its width, with a way back to its own pixels, and after OK the
// picture is brought into view where the layout put it out of sight.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasRgb, engineTest, enter, waitFinished, withPage } from './lib/browser.mjs';
import { differingPixels, readPng, readPpm, render } from './lib/images.mjs';

const shots = process.env.KONCHOIDA_SCREENSHOT_DIR;


const nextFrames = (page) => page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));

const rect = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());

const menuOpen = (page) => page.$eval('#pictureMenu', (m) => !m.hidden);

// Every button and menu item shown, with its size, under 24 px either way.
const smallTargets = (page) => page.evaluate(() =>
    [...document.querySelectorAll('button, [role^="menuitem"]')]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => [e.id || e.textContent, e.getBoundingClientRect()])
        .filter(([, r]) => r.width < 24 || r.height < 24)
        .map(([name, r]) => `${name}: ${r.width}x${r.height}`));

async function longPress(page, x, y, ms) {
    await page.touchscreen.touchStart(x, y);
    await new Promise((resolve) => setTimeout(resolve, ms));
    await page.touchscreen.touchEnd();
}

const screens = [
    { name: 'phone 390x844', width: 390, height: 844, fitted: true },
    { name: 'tablet 820x1180', width: 820, height: 1180, fitted: false },
];

for (const screen of screens) {
    engineTest(`${screen.name}, touch: the whole picture, its pixels, a long press for the menu`, { needs: ['touch'] }, async () => {
        await withPage({ width: screen.width, height: screen.height, touch: true }, async (page) => {
            await enter(page, '100', '1000', '50');
            await page.tap('#Button1');
            await waitFinished(page);
            await nextFrames(page);
            const expected = readPpm(render(['100', '1000', '50'], 'p.ppm')).rgb;
            assert.equal(differingPixels(await canvasRgb(page), expected), 0, 'the raster is the tool\'s');

            const picture = await rect(page, '#Image1');
            const layout = await page.evaluate(() => ({
                pageWidth: document.documentElement.scrollWidth,
                toggle: !document.getElementById('pictureFit').hidden,
            }));
            assert.equal(layout.pageWidth, screen.width, 'the page does not scroll sideways');
            assert.ok(picture.left >= 0 && picture.right <= screen.width, 'the picture seen whole');
            assert.equal(layout.toggle, screen.fitted);
            if (screen.fitted) {
                assert.equal(picture.width, screen.width - 16, 'fitted to the width');
                assert.ok(Math.abs(picture.height - picture.width * 593 / 545) < 1, 'its proportions');
            } else {
                assert.deepEqual([picture.width, picture.height], [545, 593], 'its own size');
            }
            if (shots) await page.screenshot({ path: `${shots}/touch-${screen.width}.png`, fullPage: true });
            assert.deepEqual(await smallTargets(page), [], 'targets under 24 px');

            // A long press, with the browser's own contextmenu for it and without (iOS sends
            // none); a short tap opens nothing.
            await page.evaluate(() => {
                window.blockContextMenu = false;
                window.addEventListener('contextmenu', (event) => {
                    if (!window.blockContextMenu) return;
                    event.preventDefault();
                    event.stopImmediatePropagation();
                }, true);
            });
            await page.evaluate((top) => window.scrollTo(0, top + scrollY - 100), picture.top);
            const shown = await rect(page, '#Image1');
            const [px, py] = [Math.round(shown.left + shown.width / 3), Math.round(shown.top + shown.height / 3)];
            for (const blocked of [false, true]) {
                await page.evaluate((b) => { window.blockContextMenu = b; }, blocked);
                await longPress(page, px, py, 100);
                await new Promise((resolve) => setTimeout(resolve, 700));
                assert.equal(await menuOpen(page), false, `a tap opens nothing (contextmenu blocked: ${blocked})`);
                await longPress(page, px, py, 800);
                await page.waitForFunction(() => !document.getElementById('pictureMenu').hidden,
                                           { timeout: 2000 });
                const menu = await rect(page, '#pictureMenu');
                // At the finger, or as near as the screen leaves room for the whole menu.
                const room = await page.evaluate(() => innerHeight);
                const top = Math.min(py, room - menu.height);
                assert.ok(Math.abs(menu.left - px) <= 1 && Math.abs(menu.top - top) <= 1,
                          `at the finger: ${menu.left},${menu.top} for ${px},${py}`);
                const heights = await page.$$eval('#pictureMenu [role^="menuitem"]:not([hidden])',
                                                  (items) => items.map((i) => i.getBoundingClientRect().height));
                assert.ok(heights.every((h) => h >= 40), `items for a finger: ${heights}`);
                assert.deepEqual(await smallTargets(page), [], 'targets under 24 px, menu open');
                if (shots && !blocked) await page.screenshot({ path: `${shots}/touch-${screen.width}-menu.png` });
                await page.keyboard.press('Escape');
                assert.equal(await menuOpen(page), false);
            }

            if (!screen.fitted) return;
            // The way back to the picture's own pixels, and to the fitted one again.
            await page.tap('#pictureFit');
            await nextFrames(page);
            const own = await page.evaluate(() => {
                const area = document.getElementById('pictureArea');
                const r = document.getElementById('Image1').getBoundingClientRect();
                return {
                    pressed: document.getElementById('pictureFit').getAttribute('aria-pressed'),
                    size: [r.width, r.height],
                    areaScrolls: area.scrollWidth > area.clientWidth,
                    pageWidth: document.documentElement.scrollWidth,
                };
            });
            assert.deepEqual(own, { pressed: 'true', size: [545, 593], areaScrolls: true, pageWidth: screen.width });
            // In the page's coordinates, as a clip is given.
            const clip = await page.$eval('#Image1', (e) => {
                const r = e.getBoundingClientRect();
                return { x: r.left + scrollX, y: r.top + scrollY };
            });
            const shot = readPng(Buffer.from(await page.screenshot({
                clip: { ...clip, width: screen.width - 8 - clip.x, height: 593 },
                captureBeyondViewport: true,
            })));
            // What the screen shows of the picture at its own pixels is the raster itself.
            let wrong = 0;
            for (let row = 0; row < shot.height; ++row) {
                for (let col = 0; col < shot.width; ++col) {
                    const s = (row * shot.width + col) * 3;
                    const r = (row * 545 + col) * 3;
                    if (shot.rgb[s] !== expected[r] || shot.rgb[s + 1] !== expected[r + 1] ||
                        shot.rgb[s + 2] !== expected[r + 2]) ++wrong;
                }
            }
            assert.equal(wrong, 0, 'own pixels on the screen');
            if (shots) await page.screenshot({ path: `${shots}/touch-${screen.width}-own.png`, fullPage: true });
            await page.tap('#pictureFit');
            await nextFrames(page);
            assert.equal((await rect(page, '#Image1')).width, screen.width - 16, 'fitted again');
            assert.equal(differingPixels(await canvasRgb(page), expected), 0, 'the raster unchanged');
        });
    });
}

test('200 % zoom of a 1366x768 screen: after OK the picture comes into view, once', async () => {
    // At 200 % the page lays out in 683 x 384 CSS pixels, two device pixels each.
    await withPage({ width: 683, height: 384, deviceScaleFactor: 2 }, async (page) => {
        const area = await rect(page, '#pictureArea');
        assert.ok(area.top >= 384, `the picture's place starts below the viewport: ${area.top}`);
        // A rejected entry shows its box and scrolls nothing.
        await enter(page, '100', 'x', '50');
        await page.click('#Button1');
        await page.waitForSelector('#infoBox[open]');
        await page.keyboard.press('Enter');
        await nextFrames(page);
        assert.equal(await page.evaluate(() => scrollY), 0);
        await page.$eval('#Edit2', (e) => { e.value = '1000'; });
        await page.click('#Button1');
        await nextFrames(page);
        const picture = await rect(page, '#Image1');
        const seen = Math.min(picture.bottom, 384) - Math.max(picture.top, 0);
        assert.ok(seen >= 384 / 2, `the picture in view: ${seen} px of it seen (${picture.top}..${picture.bottom})`);
        if (shots) await page.screenshot({ path: `${shots}/zoom-200.png` });
        // Already in view: another OK leaves the page where it is.
        const scrolled = await page.evaluate(() => scrollY);
        await page.evaluate(() => window.scrollBy(0, -40));
        // Clicked where it is, out of view, without scrolling to it.
        await page.$eval('#Button1', (b) => b.click());
        await nextFrames(page);
        assert.equal(await page.evaluate(() => scrollY), scrolled - 40);
        await waitFinished(page);
    });
});
