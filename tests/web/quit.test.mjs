// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Leaving: "Konec" asks; No and Escape change nothing while the curve goes on growing; Yes ends
// the program. Leaving the tab with a picture shown asks through the browser's own question.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    announcements, browserForFile, canvasRgb, engine, engineTest, enter, focusedId, lacks, waitForGrowth,
} from './lib/browser.mjs';
import { differingPixels } from './lib/images.mjs';

const browser = browserForFile();

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Whether the page would hold the tab now: its handler of the leave-page event, run on an
// event of that name dispatched in the page, cancels it (the browser then asks).
const holdsTheTab = (page) => page.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
});

async function question(page) {
    await page.waitForSelector('#confirmBox[open]');
    return page.$eval('#confirmBox', (d) => ({
        title: d.querySelector('.box-title').textContent,
        text: d.querySelector('.box-text').textContent,
        buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
        focused: document.activeElement.textContent,
    }));
}

test('Konec asks; Escape and No answer No, the curve growing behind the box and after it', async () => {
    const { page } = browser.session;
    await enter(page, '1000', '1000', '50');
    await page.click('#Button1');
    await page.waitForFunction(() => !document.getElementById('Image1').hidden);
    for (const answer of ['Escape', 'No']) {
        await page.focus('#Button2');
        await page.keyboard.press('Enter');
        assert.deepEqual(await question(page), {
            title: 'Confirm', text: 'Opravdu chcete skončit?', buttons: ['Yes', 'No'], focused: 'Yes',
        });
        await waitForGrowth(page);
        assert.equal(await page.$eval('#confirmBox', (d) => d.open), true, `${answer}: grows behind the box`);
        if (answer === 'Escape') await page.keyboard.press('Escape');
        else await page.click('#confirmNo');
        await page.waitForSelector('#confirmBox:not([open])');
        assert.equal(await focusedId(page), 'Button2', `${answer}: the focus back on Konec`);
        await waitForGrowth(page);
        assert.equal(await page.$eval('#Button1', (b) => b.disabled), false);
    }
    assert.equal(await holdsTheTab(page), true, 'a picture shown holds the tab');
});

engineTest('reloading with a picture shown asks through the browser\'s own question',
           { needs: ['leaveQuestion'] }, async () => {
    const { page } = browser.session;
    const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
        resolve(dialog.type());
        await dialog.dismiss();
    }));
    page.reload().catch(() => {});
    assert.equal(await asked, 'beforeunload');
    // Dismissed: the page and its curve are still there.
    assert.equal(await page.$eval('#Image1', (c) => !c.hidden), true);
});

engineTest('Yes ends the program: tracing stops, the controls are disabled, the page says so',
           { needs: ['userTab'] }, async (t) => {
    const { page } = browser.session;
    await page.click('#Button2');
    await question(page);
    await page.keyboard.press('y');
    // The answer is taken when the box's close event comes, a moment after it shuts.
    await page.waitForSelector('#ended:not([hidden])');
    const ended = await page.$eval('#ended', (e) => ({ hidden: e.hidden, text: e.textContent }));
    assert.deepEqual(ended, { hidden: false, text: 'Program skončil. Kartu můžete zavřít.' });
    // The curve stopped where it was: a screen reader hears so, and the picture says so.
    const curve = 'a = 1000, b = 50, t od -1000 do 1000';
    assert.equal((await announcements(page)).at(-1), `Kreslení křivky ${curve} se zastavilo.`);
    assert.equal(await page.$eval('#pictureDescription', (e) => e.textContent),
                 `Nakreslená křivka: ${curve}, nedokončena.`);
    const disabled = await page.$$eval('#controls input, #controls button', (c) => c.map((e) => e.disabled));
    assert.equal(disabled.length, 7);
    assert.ok(disabled.every(Boolean));
    assert.equal(await page.evaluate(() => window.konchoida.m_timer), null, 'the timer stopped');
    const before = await canvasRgb(page);
    await pause(300);
    assert.equal(differingPixels(before, await canvasRgb(page)), 0, 'nothing more is drawn');
    // Nothing holds the tab any more: no leave-page question.
    assert.equal(await holdsTheTab(page), false, 'nothing holds the tab');
    if (lacks('leaveQuestion')) {
        t.diagnostic(`the reload without the question: not in ${engine}: ${lacks('leaveQuestion')}`);
        return;
    }
    let asked = false;
    page.once('dialog', async (dialog) => { asked = true; await dialog.dismiss(); });
    await page.reload();
    assert.equal(asked, false);
});
