// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A link that opens the page with values: ?t=…&a=…&b=… fills the three fields with the texts as
// typed, never as markup or script, and the user still presses OK; "Kopírovat odkaz" copies the
// link for the values typed now; and the page works inside a frame of another site.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    browserForFile, canvasRgb, focusedId, leaveFor, openPage, press, waitFinished,
} from './lib/browser.mjs';
import { differingPixels, readPpm, render } from './lib/images.mjs';
import { serveSite } from './lib/server.mjs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const browser = browserForFile({ open: false, clipboard: true });

const fieldTexts = (target) => target.$$eval('#Edit1, #Edit2, #Edit3', (f) => f.map((e) => e.value));

const query = (values) => '?' + new URLSearchParams(values).toString();

test('a link fills the fields as typed text; nothing more happens until OK', async () => {
    const { page } = browser.session;
    const rows = [
        { name: 'the recommended values', link: query({ t: '1000', a: '1000', b: '50' }),
          fields: ['1000', '1000', '50'] },
        { name: 'markup and script stay text',
          link: query({ t: '<img src=x onerror="window.ran=1">', a: '"><script>window.ran=2</script>', b: '&amp;' }),
          fields: ['<img src=x onerror="window.ran=1">', '"><script>window.ran=2</script>', '&amp;'] },
        { name: 'only a, with spaces kept', link: query({ a: ' 12 ' }), fields: ['', ' 12 ', ''] },
        { name: 'unknown names and a hash ignored', link: '?x=1&t=5#b=7', fields: ['5', '', ''] },
        { name: 'encoded by hand', link: '?t=1e3&a=%2B5&b=-2.5', fields: ['1e3', '+5', '-2.5'] },
    ];
    for (const row of rows) {
        await openPage(browser.session, '/' + row.link);
        assert.deepEqual(await fieldTexts(page), row.fields, row.name);
        const state = await page.evaluate(() => ({
            ran: window.ran ?? null,
            images: document.images.length,
            scripts: document.scripts.length,
            picture: !document.getElementById('Image1').hidden,
            selected: [document.activeElement.id, document.activeElement.selectionStart,
                       document.activeElement.selectionEnd],
        }));
        const edit1 = row.fields[0];
        assert.deepEqual(state, {
            ran: null, images: 0, scripts: 2, picture: false, selected: ['Edit1', 0, edit1.length],
        }, row.name);
    }

    // Values from a link: OK draws them.
    await openPage(browser.session, '/' + query({ t: '100', a: '-1000', b: '50' }));
    await page.click('#Button1');
    await waitFinished(page);
    assert.equal(differingPixels(await canvasRgb(page), readPpm(render(['100', '-1000', '50'], 'p.ppm')).rgb), 0);
});

test('Kopírovat odkaz copies the link for the values typed now, which opens with them again', async () => {
    const { page, server } = browser.session;
    await openPage(browser.session, '/?t=9&a=9&b=9');
    const typed = [' 1.5e2', 'x&y=#1 +é', ''];
    await page.$$eval('#Edit1, #Edit2, #Edit3', (fields, texts) => {
        fields.forEach((f, i) => { f.value = texts[i]; });
    }, typed);
    // Before any picture: the link is there to copy all the same.
    await page.focus('#Button1');
    await press(page, 'F10', { shift: true });
    await press(page, 'End');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Kopírovat odkaz');
    await page.keyboard.press('Enter');
    await page.waitForFunction(async () => (await navigator.clipboard.readText()).includes('?'));
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(link.startsWith(server.origin + '/?t='), link);
    assert.equal(await page.$('dialog[open]'), null, 'no error box');
    assert.equal(await focusedId(page), 'Button1');
    await openPage(browser.session, link.slice(server.origin.length));
    assert.deepEqual(await fieldTexts(page), typed, 'the link opens with the texts typed');
});

test('inside a frame of another site: opened with values, drawn, its menu at hand', async (t) => {
    const { page, server } = browser.session;
    const src = `${server.origin}/${query({ t: '100', a: '1000', b: '50' })}`;
    // The learning platform: a page of another origin (another port) that embeds the site.
    const dir = await mkdtemp(join(tmpdir(), 'konchoida-platform-'));
    await writeFile(join(dir, 'index.html'), '<!DOCTYPE html><html lang="cs"><title>Kurz</title><link rel="icon" href="data:,">' +
                    `<h1>Kurz</h1><iframe src="${src.replace(/&/g, '&amp;')}" width="1000" height="680"></iframe>`);
    // A site of its own, with its own headers: none of the page's policy.
    const platform = await serveSite(dir, { plain: true });
    t.after(async () => {
        // The platform's own requests are the test's, not the site's leaving it.
        const { leaks } = browser.session;
        leaks.splice(0, leaks.length, ...leaks.filter((url) => !url.startsWith(platform.origin + '/')));
        await platform.close();
        await rm(dir, { recursive: true, force: true });
    });
    // Whatever the page showed before (a picture asks before it is left), the user leaves it.
    await leaveFor(page, platform.origin + '/');
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForSelector('html[data-ready="true"]');
    assert.deepEqual(await fieldTexts(frame), ['100', '1000', '50']);
    await frame.click('#Button1');
    await waitFinished(frame);
    assert.equal(differingPixels(await canvasRgb(frame), readPpm(render(['100', '1000', '50'], 'p.ppm')).rgb), 0);
    await frame.focus('#Button1');
    await press(page, 'F10', { shift: true });
    assert.equal(await frame.$eval('#pictureMenu', (m) => !m.hidden), true, 'the menu in the frame');
    await press(page, 'End');
    await page.keyboard.press('Enter');
    // Copied by the frame, the Clipboard API refused it or not: no error box either way.
    await frame.waitForFunction(() => document.getElementById('pictureMenu').hidden);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await frame.$('dialog[open]'), null, 'no error box');
});
