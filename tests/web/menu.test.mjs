// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture's menu from the mouse and the keyboard, and what it downloads: the picture as
// PNG and SVG and its growth as a GIF, byte for byte as konchoida-render writes them; the GIF
// encoded in a Worker with a progress bar and a cancel button, the page responsive meanwhile.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
    browserForFile, catchDownloads, engineTest, enter, focusedId, press, waitFinished,
} from './lib/browser.mjs';
import { render } from './lib/images.mjs';

const browser = browserForFile();
let downloads;
before(async () => { downloads = await catchDownloads(await browser.ready); });
after(async () => { await downloads.close(); });

const menuState = (page) => page.$eval('#pictureMenu', (m) => ({
    open: !m.hidden,
    role: m.getAttribute('role'),
    name: m.getAttribute('aria-label'),
    // The items shown: the animation with the construction only while it is shown.
    items: [...m.querySelectorAll('[role^="menuitem"]:not([hidden])')].map((i) => i.textContent),
    disabled: [...m.querySelectorAll('[role^="menuitem"]:not([hidden])')]
        .map((i) => i.getAttribute('aria-disabled')),
    focused: document.activeElement.closest('#pictureMenu') ? document.activeElement.textContent : null,
}));

const items = ['Stáhnout obrázek PNG', 'Stáhnout obrázek SVG', 'Stáhnout obrázek PDF',
               'Stáhnout animaci GIF', 'Kopírovat obrázek', 'Ukázat konstrukci', 'Popis křivek',
               'Kopírovat odkaz'];

test('Shift+F10 and the context-menu key in an entry field leave the field its own menu', async () => {
    const { page } = browser.session;
    assert.equal(await focusedId(page), 'Edit1');
    // Whether the field's contextmenu event, which opens its edit menu, was left alone.
    await page.evaluate(() => {
        window.fieldMenus = [];
        window.addEventListener('contextmenu', (event) => {
            window.fieldMenus.push([event.target.id, event.defaultPrevented]);
        });
        window.addEventListener('keydown', (event) => {
            if (event.key === 'F10' || event.key === 'ContextMenu')
                window.fieldMenus.push([event.key, event.defaultPrevented]);
        });
    });
    const rows = [['Edit1', 'F10', true], ['Edit2', 'ContextMenu', false], ['Edit3', 'F10', true]];
    for (const [field, key, shift] of rows) {
        await page.focus(`#${field}`);
        await press(page, key, { shift });
        assert.equal((await menuState(page)).open, false, `${field}, ${key}`);
        assert.equal(await focusedId(page), field, `${field}, ${key}`);
    }
    // The keys must all have come, and whatever came of them was left to the browser.
    const told = await page.evaluate(() => window.fieldMenus);
    assert.deepEqual(told.map(([what]) => what).filter((what) => !what.startsWith('Edit')),
                     rows.map(([, key]) => key), JSON.stringify(told));
    assert.ok(told.every(([, prevented]) => prevented === false),
              `the keys and any contextmenu event left to the browser: ${JSON.stringify(told)}`);
    await page.focus('#Edit1');
});

test('Shift+F10 from a button before any picture: the picture\'s items unavailable, the link not', async () => {
    const { page } = browser.session;
    await page.focus('#Button1');
    await press(page, 'F10', { shift: true });
    assert.deepEqual(await menuState(page), {
        open: true, role: 'menu', name: 'Nabídka obrázku', items,
        disabled: items.map((item) => String(item !== 'Kopírovat odkaz')), focused: items[0],
    });
    await page.keyboard.press('Enter');
    assert.equal((await menuState(page)).open, true, 'an unavailable item does nothing');
    await page.keyboard.press('Escape');
    assert.equal((await menuState(page)).open, false);
    assert.equal(await focusedId(page), 'Button1');
    // Tab and Shift+Tab close it too, the focus back where it was.
    for (const shift of [false, true]) {
        await press(page, 'F10', { shift: true });
        await press(page, 'Tab', { shift });
        assert.deepEqual([(await menuState(page)).open, await focusedId(page)], [false, 'Button1'],
                         shift ? 'Shift+Tab' : 'Tab');
    }
    await page.focus('#Edit1');
});

engineTest('the context-menu key and a right click on the picture; the arrow keys go round', { needs: ['contextMenuKey'] }, async () => {
    const { page } = browser.session;
    await enter(page, '100', '1000', '50');
    await page.click('#Button1');
    await waitFinished(page);
    await page.keyboard.press('ContextMenu');
    let state = await menuState(page);
    assert.deepEqual([state.open, state.focused, state.disabled],
                     [true, items[0], items.map(() => 'false')]);
    const last = items.at(-1);
    const steps = [...items.slice(1).map((item) => ['ArrowDown', item]),
                   ['ArrowDown', items[0]], ['ArrowUp', last], ['Home', items[0]], ['End', last]];
    for (const [key, expected] of steps) {
        await page.keyboard.press(key);
        assert.equal((await menuState(page)).focused, expected, key);
    }
    await page.keyboard.press('Escape');
    assert.equal(await focusedId(page), 'Button1');
    const box = await page.$eval('#Image1', (c) => c.getBoundingClientRect().toJSON());
    await page.mouse.click(box.x + 100, box.y + 50, { button: 'right' });
    state = await menuState(page);
    assert.equal(state.open, true);
    const place = await page.$eval('#pictureMenu', (m) => [m.offsetLeft, m.offsetTop]);
    assert.deepEqual(place, [Math.round(box.x + 100), Math.round(box.y + 50)], 'at the pointer');
    await page.keyboard.press('Escape');
});

async function choose(page, index) {
    await press(page, 'F10', { shift: true });
    await press(page, 'ArrowDown', { times: index });
    await page.keyboard.press('Enter');
}

test('the downloads, byte for byte as konchoida-render writes them', async () => {
    const { page } = browser.session;
    const rows = [
        ['PNG', 0, 'konchoida.png', render(['100', '1000', '50'], 'k.png')],
        ['SVG', 1, 'konchoida.svg', render(['100', '1000', '50'], 'k.svg')],
        ['PDF', 2, 'konchoida.pdf', render(['100', '1000', '50'], 'k.pdf')],
        ['GIF', 3, 'konchoida.gif', render(['100', '1000', '50'], 'k.gif', { animate: true })],
    ];
    for (const [name, index, file, expected] of rows) {
        await choose(page, index);
        const got = await downloads.next();
        assert.equal(got.name, file, name);
        assert.ok(got.bytes.equals(expected), `${name}: ${got.bytes.length} bytes, the tool's ${expected.length}`);
    }
    assert.equal(await page.$('dialog[open]'), null, 'no box left open');
});

// The Worker's messages reach the page only as the test lets them, one at a time: what the
// page makes of each is then the same however fast the Worker encodes beside the test.
function holdWorkerMessages() {
    const Real = window.Worker;
    window.heldMessages = [];
    window.Worker = class extends Real {
        constructor(...args) {
            super(...args);
            window.lastWorker = this;
        }
        set onmessage(handler) {
            this.pageHandler = handler;
            super.onmessage = (event) => window.heldMessages.push({ worker: this, data: event.data });
        }
        get onmessage() { return this.pageHandler; }
    };
    window.releaseMessage = () => {
        const { worker, data } = window.heldMessages.shift();
        worker.pageHandler({ data });
    };
    // A message of the last Worker made, as if it had only now come.
    window.lateMessage = (data) => window.lastWorker.pageHandler({ data });
}

test('a long animation: progress, the page responsive, and the cancel button', async () => {
    const { page } = browser.session;
    await page.click('#Button4');
    await page.keyboard.type('1000');
    await page.keyboard.press('Tab');
    await page.keyboard.type('50');
    await page.$eval('#Edit1', (e) => { e.value = '1000000'; });
    await page.click('#Button1');
    // Many segments at once, as if the page had been open for a long time.
    await page.evaluate(() => window.konchoida.m_core.ticks(300000));
    await page.evaluate(holdWorkerMessages);
    const downloadsBefore = (await downloads.begun()).length;
    await choose(page, 3);
    await page.waitForSelector('#exportBox[open]');
    assert.equal(await focusedId(page), 'exportCancel');
    // The Worker encodes and tells its progress; the page takes in each figure as it comes.
    await page.waitForFunction(() => window.heldMessages.length >= 3, { polling: 50 });
    const shown = [];
    for (let i = 0; i < 3; ++i) {
        shown.push(await page.evaluate(() => {
            const { data } = window.heldMessages[0];
            window.releaseMessage();
            return [data.progress, document.getElementById('exportProgress').value];
        }));
    }
    // Firefox keeps the bar's value to the 15 digits of its attribute.
    for (const [sent, bar] of shown) assert.ok(Math.abs(bar - sent) <= 1e-12 * sent, `the bar shows ${sent}: ${bar}`);
    const figures = shown.map(([sent]) => sent);
    assert.ok(figures.every((f, i) => f >= 0 && f < 1 && (i === 0 || f > figures[i - 1])),
              `figures rise: ${figures}`);
    assert.equal(await page.$eval('#exportBox', (d) => d.open), true);
    // The page's timer goes on with the tracing behind the box.
    assert.notEqual(await page.evaluate(() => window.konchoida.m_timer), null);
    await page.keyboard.press('Enter');
    await page.waitForSelector('#exportBox:not([open])');
    assert.equal(await focusedId(page), 'Button1', 'the focus back where it was');
    // What the ended Worker had sent, and its bytes coming only now, change nothing.
    await page.evaluate(() => {
        while (window.heldMessages.length > 0) window.releaseMessage();
        window.lateMessage({ progress: 0.995 });
        window.lateMessage({ bytes: new Uint8Array([71, 73, 70, 56, 57, 97]) });
        window.lateMessage({ error: 'late' });
    });
    assert.equal(await page.$('dialog[open]'), null, 'no box');
    // A download begun now comes after any the late bytes had begun.
    await choose(page, 0);
    assert.equal((await downloads.next()).name, 'konchoida.png');
    assert.deepEqual((await downloads.begun()).slice(downloadsBefore), ['konchoida.png'], 'no GIF downloaded');
});
