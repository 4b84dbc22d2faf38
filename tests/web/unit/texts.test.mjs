// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's window texts are the window's: every text of the window's table
// (app/windowtextstable.h) is the built site's, word for word, and none is written again in the
// page's own files. KONCHOIDA_SITE and KONCHOIDA_SOURCE come from the test's registration.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const site = process.env.KONCHOIDA_SITE;
const source = process.env.KONCHOIDA_SOURCE;

// The window's table as the window's C++ reads it: name and the UTF-8 text of its literal.
function windowTable() {
    const header = readFileSync(`${source}/app/windowtextstable.h`, 'utf8');
    const rows = [...header.matchAll(/^ *KONCHOIDA_TEXT\((\w+), "([^"\\]*)"\)/gm)];
    assert.ok(rows.length > 20, 'the table is read');
    return rows.map(([, name, text]) => ({ name, text }));
}

test('every window text of the page is the window\'s', async () => {
    const texts = await import(pathToFileURL(`${site}/texts.js`).href);
    for (const { name, text } of windowTable()) {
        // The window marks its access keys with "&", and fills %1, %2 as QString::arg does.
        const shown = text.replaceAll('&', '');
        if (/%\d/.test(shown)) {
            const values = ['první', 'druhá %1'];
            const expected = shown.replace(/%(\d)/g, (m, n) => values[n - 1]);
            assert.equal(texts[name](...values), expected, name);
        } else {
            assert.equal(texts[name], shown, name);
        }
    }
    assert.equal(texts.groupTitle, texts.windowTitle, 'the group box is captioned with the title');
});

test('no window text is written in the page\'s own scripts', () => {
    const dir = `${source}/web/site`;
    const scripts = readdirSync(dir).filter((f) => f.endsWith('.js'));
    // Texts of a word or two could stand in a script for another reason (a file name).
    const worded = windowTable().filter(({ text }) => text.length > 12);
    assert.ok(worded.length > 15);
    for (const file of scripts) {
        const code = readFileSync(`${dir}/${file}`, 'utf8');
        for (const { name, text } of worded)
            assert.ok(!code.includes(text.replaceAll('&', '')), `${file} writes ${name} again`);
    }
});
