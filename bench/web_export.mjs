// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's long export: `1e6 1000 50` traced to its end (two million segments), then its
// growth as a GIF from the picture menu, in Debian's headless Chromium with the site served
// locally. Prints the wall time from the menu item to the bytes reaching the page, the GIF's
// size, and how the page's own thread fared meanwhile: the longest gap between two animation
// frames and the delay of key presses sent every 100 ms, each beside the idle page's.
//
//   KONCHOIDA_SITE=build-web/site node bench/web_export.mjs
// (run from the source tree; it takes puppeteer-core from tests/web, `make web-test` installs it)
// Prints one line `export-ms N` last, for bench/measure_web.sh to set beside the tool's time.

import { openPage, startBrowser } from '../tests/web/lib/browser.mjs';

const kKeyEveryMs = 100;

// In the page: watches the animation frames and the key presses until stopped.
function watchThread() {
    const watch = { frames: [], keys: [], running: true };
    let last = performance.now();
    const frame = (now) => {
        watch.frames.push(now - last);
        last = now;
        if (watch.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    // How late the page's thread takes a key press in: from the event's time to its handler.
    addEventListener('keydown', (event) => watch.keys.push(performance.now() - event.timeStamp),
                     { capture: true });
    window.threadWatch = watch;
}

const summary = (page) => page.evaluate(() => {
    const w = window.threadWatch;
    w.running = false;
    const sorted = (v) => [...v].sort((a, b) => a - b);
    const keys = sorted(w.keys);
    return {
        frames: w.frames.length,
        longestFrame: Math.max(...w.frames.slice(1)),
        keys: keys.length,
        keyMedian: keys[Math.floor(keys.length / 2)],
        keyMax: keys.at(-1),
    };
});

// Sends key presses to the page until `done` settles.
async function pressKeysUntil(page, done) {
    let finished = false;
    done.finally(() => { finished = true; });
    while (!finished) {
        await page.keyboard.press('Shift');
        await new Promise((resolve) => setTimeout(resolve, kKeyEveryMs));
    }
}

const session = await startBrowser();
try {
    await openPage(session);
    const { page } = session;

    // The idle page's thread, for comparison.
    await page.evaluate(watchThread);
    await pressKeysUntil(page, new Promise((resolve) => setTimeout(resolve, 2000)));
    const idle = await summary(page);

    await page.evaluate(() => {
        const form = window.konchoida;
        const fields = ['Edit1', 'Edit2', 'Edit3'];
        ['1e6', '1000', '50'].forEach((v, i) => { document.getElementById(fields[i]).value = v; });
        document.getElementById('Button1').click();
        form.m_core.ticks(2000000);
        form.afterCoreChanged();
        // The bytes reach the page where it makes them a download.
        const make = URL.createObjectURL;
        window.exported = new Promise((resolve) => {
            URL.createObjectURL = (blob) => {
                resolve({ at: performance.now(), size: blob.size });
                return make(blob);
            };
        });
    });
    if (await page.evaluate(() => window.konchoida.m_core.timerRuns()))
        throw new Error('the curve is not finished after two million ticks');

    await page.evaluate(watchThread);
    const start = await page.evaluate(() => {
        const at = performance.now();
        window.konchoida.m_exporter.run('gif');
        return at;
    });
    const exported = page.evaluate(() => window.exported);
    await pressKeysUntil(page, exported);
    const { at, size } = await exported;
    const busy = await summary(page);
    if (session.leaks.length) throw new Error(`requests left the site: ${session.leaks}`);

    const ms = at - start;
    const f = (v) => v.toFixed(0).padStart(6);
    console.log(`page GIF export, 1e6 1000 50:  ${f(ms)} ms wall, ${size} bytes`);
    console.log(`the page's thread meanwhile:   longest frame gap ${f(busy.longestFrame)} ms ` +
                `(idle ${idle.longestFrame.toFixed(0)}), ${busy.frames} frames`);
    console.log(`key press delay meanwhile:     median ${busy.keyMedian.toFixed(1)} ms, ` +
                `max ${busy.keyMax.toFixed(1)} ms over ${busy.keys} presses ` +
                `(idle: median ${idle.keyMedian.toFixed(1)}, max ${idle.keyMax.toFixed(1)})`);
    console.log(`export-ms ${ms.toFixed(0)}`);
} finally {
    await session.close();
}
