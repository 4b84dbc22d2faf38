// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's pace in a tab that is not in front: the window's timer keeps ticking while it is
// covered, so the page's ticks follow the clock however seldom the browser lets its timers run.
// Once with the browser's own throttling of a hidden tab, once with the page's clock driven past
// long absences; each time the picture is held against konchoida-render's after as many ticks.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    canvasRgb, enter, hidePage, openPage, startBrowser, waitFinished,
} from './lib/browser.mjs';
import { differingPixels, readPpm, render } from './lib/images.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Put into the page before its scripts: the ticks run since the last OK, from the session's
// record.
function ticksRunHelper() {
    window.ticksRun = () => {
        let ticks = 0;
        for (const line of window.konchoida.m_core.sessionScript().split('\n')) {
            if (line.startsWith('ok ')) ticks = 0;
            else if (line.startsWith('ticks ')) ticks += Number(line.slice(6));
        }
        return ticks;
    };
}
const ticksNow = (page) => page.evaluate(() => ({ ticks: window.ticksRun(), at: performance.now() }));

// The ticks run and the canvas, both as the next frame shows them: the picture painted first,
// then read in the same task, so that no tick falls between.
async function frameState(page) {
    const state = await page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => {
            window.konchoida.m_picture.paintNow();
            resolve({ ticks: window.ticksRun(), at: performance.now() });
        });
    }));
    return { ...state, rgb: await canvasRgb(page) };
}

const toolAfter = (ticks, ...fields) =>
    readPpm(render(['--ticks', String(ticks), '--', ...fields], 'p.ppm')).rgb;

test('hidden 30 s behind another tab or minimised, throttled by the browser: the curve where the window\'s is', async (t) => {
    const session = await startBrowser({ throttled: true });
    try {
        const { page } = session;
        await page.evaluateOnNewDocument(ticksRunHelper);
        await openPage(session);
        const fields = ['10000', '1000', '50'];
        await enter(page, ...fields);
        await page.click('#Button1');
        await page.waitForFunction(() => window.ticksRun() > 50, { polling: 20 });
        const before = await ticksNow(page);
        // A probe beside the page's timer shows how seldom the browser lets it run.
        await page.evaluate(() => {
            window.probe = 0;
            setInterval(() => { ++window.probe; }, 10);
        });
        const show = await hidePage(session);
        await pause(30000);
        const probe = await page.evaluate(() => window.probe);
        assert.ok(probe < 300, `the browser throttled the hidden tab: ${probe} calls of a 10-ms timer in 30 s`);
        await show();
        const after = await frameState(page);

        // One tick per 10 ms of the time between, as the window's timer: within 1 s of ticks.
        const owed = Math.floor((after.at - before.at) / 10);
        const ran = after.ticks - before.ticks;
        t.diagnostic(`hidden: ${probe} timer calls; ${ran} ticks in ${after.at - before.at} ms`);
        assert.ok(Math.abs(ran - owed) <= 100,
                  `${ran} ticks in ${((after.at - before.at) / 1000).toFixed(1)} s, the window's ${owed}`);
        assert.equal(differingPixels(after.rgb, toolAfter(after.ticks, ...fields)), 0,
                     `the picture after ${after.ticks} ticks`);
        assert.deepEqual(session.leaks, []);
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
    }
});

// The page's clock made to jump, as the timers of a suspended or frozen tab see it: the next
// call of the timer finds the whole absence owed.
function drivenClock() {
    const real = performance.now.bind(performance);
    let offset = 0;
    performance.now = () => real() + offset;
    window.absent = (ms) => { offset += ms; };
    window.realNow = real;
}

// The longest time from now to the next frame and between two frames after, in ms, on the
// real clock when each frame's callbacks run: an engine may run a timer that is due before the
// frame that is due (WebKit does), so the wait for the first frame counts too.
function watchFrames() {
    window.frameGaps = { last: window.realNow(), worst: 0, count: 0 };
    const step = () => {
        const time = window.realNow();
        const gaps = window.frameGaps;
        gaps.worst = Math.max(gaps.worst, time - gaps.last);
        gaps.last = time;
        ++gaps.count;
        if (!gaps.stopped) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
}

test('absences with the clock driven: every tick owed runs, bounded, one report of an error', async (t) => {
    const session = await startBrowser({ timesFrames: true });
    try {
        const { page } = session;
        await page.evaluateOnNewDocument(ticksRunHelper);
        await page.evaluateOnNewDocument(drivenClock);
        const rows = [
            // name, fields, absence in ms, what the picture should then hold
            { name: '30 s, mid-curve', fields: ['10000', '1000', '50'], absent: 30000 },
            { name: 'an hour, caught up in frames that stay under 50 ms',
              fields: ['1000000', '1000', '50'], absent: 3600000, frames: true },
            // An engine that has not compiled the core yet, or a busy machine, takes many
            // times the usual 0.5 us a tick: the page still shows its frames meanwhile.
            { name: 'a minute at 40 us a tick, caught up in frames that stay under 50 ms',
              fields: ['100000', '1000', '50'], absent: 60000, frames: true, tickCost: 0.04 },
            { name: 'longer than the curve: finished, told once', fields: ['100', '-1000', '50'],
              absent: 30000, finished: true },
        ];
        for (const row of rows) {
            await openPage(session);
            if (row.tickCost) {
                await page.evaluate((cost) => {
                    const core = window.konchoida.m_core;
                    const ticks = core.ticks.bind(core);
                    core.ticks = (count) => {
                        const end = performance.now() + count * cost;
                        while (performance.now() < end);
                        return ticks(count);
                    };
                }, row.tickCost);
            }
            await enter(page, ...row.fields);
            await page.click('#Button1');
            await page.waitForFunction(() => window.ticksRun() > 0, { polling: 20 });
            const before = await ticksNow(page);
            // The frames are watched from the one after OK's, which first shows the whole
            // picture: the catching up's, not the showing's.
            if (row.frames) {
                await page.evaluate(() => new Promise((resolve) =>
                    requestAnimationFrame(() => requestAnimationFrame(resolve))));
                await page.evaluate(watchFrames);
            }
            await page.evaluate((ms) => window.absent(ms), row.absent);
            // Until the page has caught up with its clock: the real time the catching up takes
            // is owed too, and a slow engine or a busy machine takes longer over it.
            if (row.finished) await waitFinished(page);
            else {
                await page.waitForFunction((b, absent) => {
                    const ran = window.ticksRun() - b.ticks;
                    return ran >= absent / 10 && ran >= Math.floor((performance.now() - b.at) / 10) - 10;
                }, { polling: 50 }, before, row.absent);
            }
            const after = await frameState(page);
            const owed = Math.floor((after.at - before.at) / 10);
            const ran = after.ticks - before.ticks;
            if (row.finished) {
                assert.equal(after.ticks, 200, row.name);
                assert.deepEqual(await page.$$eval('#announcer p', (p) => p.map((e) => e.textContent)), [
                    'Kreslí se křivka a = -1000, b = 50, t od -100 do 100.',
                    'Křivka a = -1000, b = 50, t od -100 do 100 je dokončena.',
                ], row.name);
                assert.equal(await page.evaluate(() => window.konchoida.m_timer), null, row.name);
            } else {
                assert.ok(Math.abs(ran - owed) <= 100, `${row.name}: ${ran} ticks, owed ${owed}`);
            }
            if (row.frames) {
                const gaps = await page.evaluate(() => {
                    window.frameGaps.stopped = true;
                    return window.frameGaps;
                });
                t.diagnostic(`${row.name}: ${ran} ticks, ${gaps.count} frames, longest gap ${gaps.worst} ms`);
                // At least one gap seen; how many frames the catching up spans depends on the
                // core's speed, not on the pace.
                assert.ok(gaps.count >= 2 && gaps.worst <= 50,
                          `${row.name}: ${gaps.count} frames, the longest gap ${gaps.worst.toFixed(1)} ms`);
            }
            assert.equal(differingPixels(after.rgb, toolAfter(after.ticks, ...row.fields)), 0,
                         `${row.name}: the picture after ${after.ticks} ticks`);
        }

        // A state that fails at every tick, away for a minute: one report, not one per tick,
        // and the timer held until a command changes the state.
        await openPage(session);
        await enter(page, '1e19', '1000', '50');
        await page.evaluate(() => {
            window.reports = 0;
            const box = document.getElementById('infoBox');
            const showModal = box.showModal.bind(box);
            box.showModal = () => { ++window.reports; showModal(); };
        });
        await page.click('#Button1');
        await page.waitForSelector('#infoBox[open]');
        await page.evaluate(() => window.absent(60000));
        await pause(100);
        assert.deepEqual(await page.evaluate(() => [window.reports, window.konchoida.m_timer]), [1, null]);
        assert.equal(await page.$eval('#infoText', (e) => e.textContent), 'Invalid floating point operation.');
        await page.keyboard.press('Enter');
        assert.deepEqual(session.leaks, []);
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
    }
});
