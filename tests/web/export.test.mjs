// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long download off the page's thread: the SVG of a 20,000,000-segment curve is made in the
// Worker, with the progress bar and "Zrušit" of the animation; the page draws its frames on time
// meanwhile, and the file is konchoida-render's, byte for byte. Cancelled, nothing comes. The
// growth as a GIF comes from what the page drew, konchoida-render's too.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserForFile, catchDownloads, enter, focusedId, press } from './lib/browser.mjs';
import { render } from './lib/images.mjs';

const browser = browserForFile({ timesFrames: true });
let downloads;
before(async () => { downloads = await catchDownloads(await browser.ready); });
after(async () => { await downloads.close(); });

const fields = ['1e7', '1000', '50'];
const segments = 20000000;

// The frames' timestamps and the progress bar's figures, taken in the page as they come.
function watch() {
    const seen = { frames: [], figures: [], stopped: false };
    window.watched = seen;
    const step = (time) => {
        seen.frames.push(time);
        const bar = document.getElementById('exportProgress');
        // The bar's figures while the box is open: a box shown before leaves its last one.
        if (bar.closest('dialog').open && bar.hasAttribute('value') && seen.figures.at(-1) !== bar.value)
            seen.figures.push(bar.value);
        if (!seen.stopped) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
}

const stopWatching = (page) => page.evaluate(() => {
    window.watched.stopped = true;
    const { frames, figures } = window.watched;
    let worst = 0;
    let at = 0;
    for (let i = 1; i < frames.length; ++i) {
        const gap = frames[i] - frames[i - 1];
        if (gap > worst) [worst, at] = [gap, frames[i - 1] - frames[0]];
    }
    return { frames: frames.length, worst, at, figures };
});

async function chooseSvg(page) {
    await page.focus('#Button1');
    await press(page, 'F10', { shift: true });
    await press(page, 'ArrowDown');
    await page.keyboard.press('Enter');
}

test('the SVG of 20,000,000 segments: in the Worker, progress, frames on time, the tool\'s bytes', async (t) => {
    const { page } = browser.session;
    await enter(page, ...fields);
    await page.click('#Button1');
    // A first export, untimed: a browser on a fresh profile compiles the drawing programs of
    // the box, its bar and the menu the first time it shows them (WebKitGTK's compositor on
    // the software GL of an X server without a GPU holds its frames some 50 ms there while
    // the page is idle); a user's browser has them already.
    await page.waitForFunction(() => !document.getElementById('Image1').hidden);
    await chooseSvg(page);
    await downloads.next();
    await page.waitForSelector('#exportBox:not([open])');
    // The whole curve at once, as if the page had been open for 56 hours.
    const tracing = await page.evaluate((n) => {
        window.konchoida.m_core.ticks(n);
        return window.konchoida.m_core.tracing();
    }, segments);
    assert.equal(tracing, false, 'the whole curve drawn');
    await page.evaluate(watch);
    const started = await page.evaluate(() => performance.now());
    await chooseSvg(page);
    await page.waitForSelector('#exportBox[open]');
    assert.equal(await page.$eval('#exportTitle', (e) => e.textContent), 'Ukládám obrázek…');
    assert.equal(await focusedId(page), 'exportCancel');
    const got = await downloads.next();
    const took = await page.evaluate((from) => performance.now() - from, started);
    await page.waitForSelector('#exportBox:not([open])');
    const watched = await stopWatching(page);
    t.diagnostic(`SVG of ${segments} segments: ${(took / 1000).toFixed(1)} s, ${watched.frames} frames, ` +
                 `longest gap ${watched.worst.toFixed(1)} ms ${watched.at.toFixed(0)} ms in, ` +
                 `${watched.figures.length} figures`);
    assert.equal(got.name, 'konchoida.svg');
    const expected = render(['--max-segments', String(segments), '--format', 'svg', '--', ...fields], 'k.svg');
    assert.ok(got.bytes.equals(expected), `${got.bytes.length} bytes, the tool's ${expected.length}`);
    assert.ok(watched.worst <= 50, `the longest gap between frames: ${watched.worst} ms`);
    assert.ok(watched.figures.length >= 5, `the bar moved: ${watched.figures}`);
    assert.ok(watched.figures.every((f, i) => f >= 0 && f <= 1 && (i === 0 || f > watched.figures[i - 1])),
              `figures rise: ${watched.figures}`);
    assert.equal(await focusedId(page), 'Button1', 'the focus back where it was');
});

test('the same SVG cancelled half-way: the box closes, nothing is downloaded', async (t) => {
    const { page } = browser.session;
    const begun = (await downloads.begun()).length;
    await page.evaluate(watch);
    await chooseSvg(page);
    await page.waitForFunction(() => document.getElementById('exportProgress').value >= 0.2,
                               { polling: 20 });
    await page.keyboard.press('Enter'); // on "Zrušit", which has the focus
    await page.waitForSelector('#exportBox:not([open])');
    const watched = await stopWatching(page);
    t.diagnostic(`cancelled: ${watched.frames} frames, longest gap ${watched.worst.toFixed(1)} ms ` +
                 `${watched.at.toFixed(0)} ms in`);
    assert.ok(watched.worst <= 50, `the longest gap between frames: ${watched.worst} ms`);
    assert.equal(await focusedId(page), 'Button1');
    assert.deepEqual((await downloads.begun()).slice(begun), [], 'no download');
    assert.equal(await page.$('dialog[open]'), null);
});

// The growth of two curves after a wipe as a GIF: the Worker draws again what the page drew,
// from the log the page hands it, and the file is konchoida-render's, byte for byte.
test('the GIF of two curves after a wipe, from what the page drew: the tool\'s bytes', async () => {
    const { page } = browser.session;
    // The whole curve at once; false once the timer has stopped at its end.
    const traced = () => page.evaluate(() => {
        window.konchoida.m_core.ticks(10000);
        return !window.konchoida.m_core.timerRuns();
    });
    await page.click('#Button3'); // "Nové zadání"
    await enter(page, '1000', '1000', '50');
    await page.click('#Button1');
    assert.ok(await traced(), 'the first curve drawn');
    await page.click('#Button4'); // "Přidat další graf"
    await page.focus('#Edit2');
    await page.keyboard.type('-400');
    await page.focus('#Edit3');
    await page.keyboard.type('-20');
    await page.click('#Button1');
    assert.ok(await traced(), 'the second curve drawn');
    const logged = await page.evaluate(() => window.konchoida.m_core.drawLog()?.length ?? 0);
    assert.ok(logged > 0, 'the page keeps what it drew');
    await page.focus('#Button1');
    await press(page, 'F10', { shift: true });
    await press(page, 'ArrowDown', { times: 3 });
    await page.keyboard.press('Enter');
    const got = await downloads.next();
    assert.equal(got.name, 'konchoida.gif');
    const expected = render(['1000', '1000', '50', '-400', '-20'], 'k.gif', { animate: true });
    assert.ok(got.bytes.equals(expected), `${got.bytes.length} bytes, the tool's ${expected.length}`);
    await page.waitForSelector('#exportBox:not([open])');
});
