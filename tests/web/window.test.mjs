// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page at its start: the window's texts, the focus in the first field, the order of focus
// and the accessible names. (How soon it is ready: bench/web_ready.mjs.)

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserForFile, engineTest, focusedId, press } from './lib/browser.mjs';

const browser = browserForFile({ open: false });

test('at start the first field has the focus, before the core has loaded', async () => {
    const { page } = browser.session;
    await page.goto(browser.session.server.origin + '/', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'Edit1');
    // The focus came first: the mark the page sets on focusing precedes the core's.
    await page.waitForSelector('html[data-ready="true"]');
    const [focused, core] = await page.evaluate(() => ['konchoida-ready', 'konchoida-core']
        .map((name) => performance.getEntriesByName(name)[0].startTime));
    assert.ok(focused <= core);
    assert.equal(await focusedId(page), 'Edit1');
});

test('the window\'s texts, exactly, and the picture hidden', async () => {
    const { page } = browser.session;
    const text = (selector) => page.$eval(selector, (e) => e.textContent);
    const rows = [
        ['title', 'title', 'Konchoida Nicomédova'],
        ['equations heading', '#Label2', 'Rovnice Nicomédovy konchoidy jsou dány parametricky'],
        ['x equation', '#Label3', 'x = t + a*t/sqrt(b^2 + t^2),'],
        ['y equation', '#Label5', 'y  = b + a*b/sqrt(b^2 + t^2)'],
        ['group box', '#GroupCaption', 'Konchoida Nicomédova'],
        ['t label', '#Label1', 'Zadejte horní hodnotu parametru  t [1000] '],
        ['a label', '#Label4', 'Zadejte a [1000]'],
        ['b label', '#Label6', 'Zadejte b [50]'],
        ['note on b', '#Label7', 'Vše funguje pro b<>0.'],
        ['recommended values', '#Label8',
         'Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.'],
        ['OK', '#Button1', 'OK'],
        ['start over', '#Button3', 'Nové zadání'],
        ['add graph', '#Button4', 'Přidat další graf'],
        ['quit', '#Button2', 'Konec'],
    ];
    for (const [name, selector, expected] of rows)
        assert.equal(await text(selector), expected, name);
    assert.equal(await page.$eval('#Image1', (c) => c.hidden), true, 'picture hidden at start');
    // Served, the page's modules run: no notice that they cannot, also once the page has loaded.
    await page.waitForFunction(() => document.readyState === 'complete');
    assert.equal(await page.$eval('#folder', (e) => e.hidden), true, 'the notice of refused modules');
    for (const id of ['Edit1', 'Edit2', 'Edit3'])
        assert.equal(await page.$eval('#' + id, (e) => e.value), '', `${id} empty`);
    // The spaces of the labels show as they stand.
    const whiteSpace = await page.$eval('#Label1', (e) => getComputedStyle(e).whiteSpace);
    assert.match(whiteSpace, /^pre/);
});

// Shift+Tab as each engine names it: WebKitGTK's keydown says "Unidentified", as from a real
// keyboard there.
test('Tab goes Edit1, OK, Nové zadání, Edit2, Edit3, Přidat další graf, Konec and back', async () => {
    const { page } = browser.session;
    const order = ['Edit1', 'Button1', 'Button3', 'Edit2', 'Edit3', 'Button4', 'Button2'];
    await page.focus('#Edit1');
    for (let i = 1; i <= order.length; ++i) {
        await page.keyboard.press('Tab');
        assert.equal(await focusedId(page), order[i % order.length], `Tab ${i}`);
    }
    for (let i = order.length - 1; i >= 0; --i) {
        await press(page, 'Tab', { shift: true });
        assert.equal(await focusedId(page), order[i], `Shift+Tab to ${order[i]}`);
    }
});

test('a field reached from the keyboard has its text selected, so typing replaces it', async () => {
    const { page } = browser.session;
    await page.focus('#Edit2');
    await page.keyboard.type('123');
    await press(page, 'Tab', { shift: true });
    await press(page, 'Tab');
    await page.keyboard.type('7');
    assert.equal(await page.$eval('#Edit2', (e) => e.value), '7');
    await page.$eval('#Edit2', (e) => { e.value = ''; });
});

engineTest('every field and button has the window\'s accessible name', { needs: ['accessibilityTree'] }, async () => {
    const { page } = browser.session;
    const client = await page.createCDPSession();
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    const named = new Map();
    for (const node of nodes) {
        if (node.ignored || !node.name) continue;
        const role = node.role && node.role.value;
        named.set(`${role}:${node.name.value}`, node);
    }
    const description = (node) => node.description && node.description.value;
    const rows = [
        ['Edit1', 'textbox:Zadejte horní hodnotu parametru t [1000]',
         'Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.'],
        ['Edit2', 'textbox:Zadejte a [1000]',
         'Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.'],
        ['Edit3', 'textbox:Zadejte b [50]', 'Vše funguje pro b<>0.'],
        ['OK', 'button:OK', undefined],
        ['start over', 'button:Nové zadání', undefined],
        ['add graph', 'button:Přidat další graf', undefined],
        ['quit', 'button:Konec', undefined],
        ['group', 'group:Konchoida Nicomédova', undefined],
    ];
    for (const [name, key, hint] of rows) {
        const node = named.get(key);
        assert.ok(node, `${name}: no ${key} among ${[...named.keys()].join(' | ')}`);
        if (hint) assert.equal(description(node), hint, `${name} description`);
    }
    const live = await page.$eval('#announcer', (e) => e.getAttribute('aria-live'));
    assert.equal(live, 'polite');
});
