// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's window texts are the window's: every text of the window's table
// (app/windowtextstable.h) is the built site's, word for word, and none is written again in the
// page's own files; and so are the texts of the core's table of what only the page does
// (plot/pagetextstable.h), and no script of the page writes a Czech text of its own any more.
// KONCHOIDA_SITE and KONCHOIDA_SOURCE come from the test's registration.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const site = process.env.KONCHOIDA_SITE;
const source = process.env.KONCHOIDA_SOURCE;

// A table as the C++ reads it: name and the UTF-8 text of its literal.
function readTable(path, least) {
    const header = readFileSync(`${source}/${path}`, 'utf8');
    const rows = [...header.matchAll(/^ *KONCHOIDA_TEXT\((\w+), "([^"\\]*)"\)/gm)];
    assert.ok(rows.length >= least, `${path} is read`);
    return rows.map(([, name, text]) => ({ name, text }));
}
const windowTable = () => readTable('app/windowtextstable.h', 20);
const pageTable = () => readTable('plot/pagetextstable.h', 5);

test('every window text of the page is the window\'s, and every text of its own the core\'s', async () => {
    const texts = await import(pathToFileURL(`${site}/texts.js`).href);
    for (const { name, text } of [...windowTable(), ...pageTable()]) {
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

test('no text of the two tables is written in the page\'s own scripts', () => {
    const dir = `${source}/web/site`;
    const scripts = readdirSync(dir).filter((f) => f.endsWith('.js'));
    // Texts of a word or two could stand in a script for another reason (a file name).
    const worded = [...windowTable(), ...pageTable()].filter(({ text }) => text.length > 12);
    assert.ok(worded.length > 18);
    for (const file of scripts) {
        const code = readFileSync(`${dir}/${file}`, 'utf8');
        for (const { name, text } of worded)
            assert.ok(!code.includes(text.replaceAll('&', '')), `${file} writes ${name} again`);
    }
});

// What a script says outside its comments: a Czech letter there is a text the script writes
// itself instead of taking it from the tables.
const code = (source) =>
    source.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:'"`\\])\/\/.*$/gm, '$1');
const czech = /[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ…]/;

test('no script of the page writes a Czech text of its own', () => {
    const dir = `${source}/web/site`;
    for (const file of readdirSync(dir).filter((f) => f.endsWith('.js'))) {
        code(readFileSync(`${dir}/${file}`, 'utf8')).split('\n').forEach((line, i) => {
            assert.ok(!czech.test(line), `${file}:${i + 1} writes a text of its own: ${line.trim()}`);
        });
    }
    // texts.js only passes the tables' texts on; the group box's caption is the title's.
    const own = code(readFileSync(`${dir}/texts.js`, 'utf8')).split('\n')
        .filter((line) => line.trim() !== '')
        .filter((line) => !/^export \* from '\.\/(windowtexts|pageonlytexts)\.js';$/.test(line))
        .filter((line) => !/^import \{ windowTitle \} from '\.\/windowtexts\.js';$/.test(line))
        .filter((line) => line !== 'export const groupTitle = windowTitle;');
    assert.deepEqual(own, [], 'texts.js declares texts of its own');
});

test('the code strip keeps what a line says and drops only its comments', () => {
    const cases = [
        { name: 'line comment', line: "f(); // Načíst", kept: 'f(); ' },
        { name: 'block comment', line: 'a /* Odkaz… */ b', kept: 'a  b' },
        { name: 'an address in a string', line: "u = 'https://x/Načíst';", kept: "u = 'https://x/Načíst';" },
        { name: 'a text', line: "t = 'Později';", kept: "t = 'Později';" },
    ];
    for (const { name, line, kept } of cases) assert.equal(code(line), kept, name);
});
