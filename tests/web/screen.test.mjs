// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page for everyone: axe-core finds nothing in any of its states, the accessibility tree
// holds no blank text and names the picture once; on a phone the controls flow above the
// picture, which scrolls and keeps its pixels; at device pixel ratios 1.25 to 3 the picture is
// the window's at that density, each raster pixel one screen pixel.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    accessibleNamed, canvasRgb, engineTest, enter, violations, waitFinished, withPage,
} from './lib/browser.mjs';
import { differingPixels, readPng, readPpm, render } from './lib/images.mjs';


// What the accessibility tree holds that it should not: texts of white space only, and the
// picture's name more than once (a screen reader would say it twice), read whole, its text
// nodes too.
async function accessibility(page) {
    const cdp = await page.createCDPSession();
    try {
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        const shown = nodes.filter((n) => !n.ignored);
        const name = (n) => (n.name && n.name.value) || '';
        return {
            blank: shown.filter((n) => n.role && n.role.value === 'StaticText' && /^\s*$/.test(name(n)))
                .map((n) => JSON.stringify(name(n))),
            pictureNames: shown.filter((n) => name(n) === 'Obrázek konchoidy').length,
        };
    } finally {
        await cdp.detach();
    }
}

test('axe-core: no violation at start, with a picture, with each box and with the menu', async () => {
    await withPage({}, async (page) => {
        assert.deepEqual(await violations(page), [], 'at start');
        await enter(page, '50', '1000', '50');
        await page.click('#Button1');
        await waitFinished(page);
        assert.deepEqual(await violations(page), [], 'with a picture');
        await page.keyboard.down('Shift');
        await page.keyboard.press('F10');
        await page.keyboard.up('Shift');
        assert.deepEqual(await violations(page), [], 'with the menu');
        await page.keyboard.press('Escape');
        await page.$eval('#Edit2', (e) => { e.value = 'x'; });
        await page.click('#Button1');
        await page.waitForSelector('#infoBox[open]');
        assert.deepEqual(await violations(page), [], 'with the information box');
        await page.keyboard.press('Enter');
        await page.click('#Button2');
        await page.waitForSelector('#confirmBox[open]');
        assert.deepEqual(await violations(page), [], 'with the question');
        await page.keyboard.press('Escape');
    });
});

test('a phone: no sideways scrolling, the picture fitted to the width, its pixels kept', async () => {
    await withPage({ width: 390, height: 844, deviceScaleFactor: 1 }, async (page, session) => {
        await enter(page, '100', '1000', '50');
        await page.click('#Button1');
        await waitFinished(page);
        const layout = await page.evaluate(() => {
            const rect = (id) => document.getElementById(id).getBoundingClientRect();
            const area = document.getElementById('pictureArea');
            return {
                pageWidth: document.documentElement.scrollWidth,
                viewport: innerWidth,
                controlsAbovePicture: rect('Button2').bottom <= rect('Image1').top,
                pictureScrolls: area.scrollWidth > area.clientWidth && getComputedStyle(area).overflowX === 'auto',
                picture: [rect('Image1').width, Math.round(rect('Image1').height)],
            };
        });
        assert.deepEqual(layout, {
            pageWidth: 390, viewport: 390, controlsAbovePicture: true, pictureScrolls: false,
            picture: [374, 407],
        });
        const expected = readPpm(render(['100', '1000', '50'], 'p.ppm'));
        assert.equal(differingPixels(await canvasRgb(page), expected.rgb), 0);
        await page.screenshot({ path: process.env.KONCHOIDA_SCREENSHOT_DIR
            ? `${process.env.KONCHOIDA_SCREENSHOT_DIR}/phone.png` : undefined, fullPage: true });
        assert.deepEqual(await violations(page), [], 'axe on the phone');
        await page.click('#pictureFit');
        assert.deepEqual(await violations(page), [], 'axe on the phone, the picture at its own pixels');
        assert.equal(session.leaks.length, 0);
    });
});

// The desktop at start and with a picture, then a phone with the picture fitted and at its own
// pixels: `check` says what it finds in each, named by `state`.
async function inEachState(check) {
    await withPage({}, async (page) => {
        await check(page, 'at start');
        await enter(page, '50', '1000', '50');
        await page.click('#Button1');
        await waitFinished(page);
        await check(page, 'with a picture');
    });
    await withPage({ width: 390, height: 844 }, async (page) => {
        await enter(page, '100', '1000', '50');
        await page.click('#Button1');
        await waitFinished(page);
        await check(page, 'on a phone, fitted');
        await page.click('#pictureFit');
        await check(page, 'on a phone, at its own pixels');
    });
}

engineTest('the accessibility tree: no text of white space only, the picture named once',
           { needs: ['accessibilityTree'] }, async () => {
    await inEachState(async (page, state) => {
        const found = await accessibility(page);
        assert.deepEqual(found, { blank: [], pictureNames: state === 'at start' ? 0 : 1 }, state);
    });
});

// The elements a screen reader meets under the picture's name, as the engine's own
// accessibility tree names them: one, whichever way the picture is shown.
engineTest('one element named as the picture', { needs: ['accessibleNames'] }, async () => {
    await inEachState(async (page, state) => {
        assert.equal(await accessibleNamed(page, 'Obrázek konchoidy'), state === 'at start' ? 0 : 1, state);
    });
});

// The page takes 96 x the device's pixel ratio as its screen's density: the canvas holds the
// window's picture at that density in device pixels, konchoida-render --density's to the byte,
// and is shown at its size in device pixels, so that each raster pixel is one screen pixel.
for (const [ratio, density] of [[1, 96], [1.25, 120], [1.5, 144], [2, 192], [3, 288]]) {
    engineTest(`device pixel ratio ${ratio}: the picture is the tool's at ${density} dpi, pixel for pixel on the screen`,
               { needs: [...(ratio === 1 ? [] : ['devicePixelRatio']),
                         ...(Number.isInteger(ratio) ? [] : ['fractionalDevicePixelRatio'])] }, async () => {
        await withPage({ width: 1280, height: 1024, deviceScaleFactor: ratio }, async (page) => {
            await enter(page, '100', '1000', '50');
            await page.click('#Button1');
            await waitFinished(page);
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            const expected = readPpm(render(['--density', String(density), '100', '1000', '50'], 'd.ppm'));
            const canvas = await page.$eval('#Image1', (c) => ({
                width: c.width, height: c.height, box: c.getBoundingClientRect().toJSON(),
            }));
            assert.deepEqual([canvas.width, canvas.height], [expected.width, expected.height]);
            // CSS lays out in 64ths of a pixel: the size comes within half a device pixel.
            assert.ok(Math.abs(canvas.box.width * ratio - expected.width) < 0.5, `CSS width ${canvas.box.width}`);
            assert.ok(Math.abs(canvas.box.height * ratio - expected.height) < 0.5, `CSS height ${canvas.box.height}`);
            const raster = { width: expected.width, height: expected.height, rgb: await canvasRgb(page) };
            assert.ok(Buffer.from(raster.rgb).equals(Buffer.from(expected.rgb)), 'the canvas is not the tool\'s picture');

            // The device pixels the canvas covers, cut from the whole screen: layout's 64ths of
            // a pixel keep its edges a little off the device's grid, where the painting snaps
            // them, and a screenshot's clip goes by whole CSS pixels.
            const screen = readPng(Buffer.from(await page.screenshot()));
            const left = Math.round(canvas.box.x * ratio);
            const top = Math.round(canvas.box.y * ratio);
            const shot = { width: expected.width, height: expected.height,
                           rgb: Buffer.alloc(expected.width * expected.height * 3) };
            // One view of the screen's rows, not a copy of them for each row.
            const rows = Buffer.from(screen.rgb.buffer, screen.rgb.byteOffset, screen.rgb.length);
            for (let y = 0; y < shot.height; ++y) {
                const from = ((top + y) * screen.width + left) * 3;
                rows.copy(shot.rgb, y * shot.width * 3, from, from + shot.width * 3);
            }
            if (process.env.KONCHOIDA_SCREENSHOT_DIR)
                await page.screenshot({ path: `${process.env.KONCHOIDA_SCREENSHOT_DIR}/ratio-${ratio}.png` });
            assert.deepEqual([shot.width, shot.height], [expected.width, expected.height]);
            assert.equal(differingPixels(shot.rgb, expected.rgb), 0, 'the screen shows the raster resampled');
        });
    });
}

// The app's manifest: an id of its own, and icons of 512 pixels, one of them maskable, whose
// picture stays inside the circle a launcher's mask keeps (the corners the page's face).
test('the manifest: its id, a 512-px icon and a maskable one', async () => {
    await withPage({}, async (page, session) => {
        const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
        assert.equal(new URL(manifest.id, session.server.origin + '/').href, session.server.origin + '/');
        const icons = Object.fromEntries(manifest.icons.map((i) => [`${i.sizes} ${i.purpose || 'any'}`, i.src]));
        assert.ok(icons['512x512 any'] && icons['512x512 maskable'], JSON.stringify(manifest.icons));
        for (const [key, src] of Object.entries(icons).filter(([k]) => k.startsWith('512'))) {
            const bytes = Buffer.from(await page.evaluate(async (url) =>
                [...new Uint8Array(await (await fetch(url)).arrayBuffer())], src));
            const png = readPng(bytes);
            assert.deepEqual([png.width, png.height], [512, 512], key);
            if (!key.endsWith('maskable')) continue;
            let outside = 0;
            let drawn = 0;
            for (let y = 0; y < 512; ++y) {
                for (let x = 0; x < 512; ++x) {
                    const i = (y * 512 + x) * 3;
                    const face = png.rgb[i] === 0xf0 && png.rgb[i + 1] === 0xf0 && png.rgb[i + 2] === 0xf0;
                    if (Math.hypot(x - 255.5, y - 255.5) > 0.4 * 512) outside += face ? 0 : 1;
                    else drawn += face ? 0 : 1;
                }
            }
            assert.equal(outside, 0, 'nothing but the face outside the safe circle');
            assert.ok(drawn > 10000, `the picture inside it: ${drawn} pixels`);
        }
    });
});
