// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the entry fields take: a pasted text only up to its first line break, as a single-line
// field of the desktop takes it, typed text as typed, and texts of any length, which trace
// what konchoida-render traces for the same texts.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserForFile, canvasRgb, engineTest, openPage, waitFinished } from './lib/browser.mjs';
import { differingPixels, readPpm, render } from './lib/images.mjs';

const browser = browserForFile({ open: false, clipboard: true });

// Puts `text` on the clipboard and pastes it into the field with Ctrl+V, as a user does.
async function paste(page, id, text) {
    await page.bringToFront();
    await page.focus(`#${id}`);
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
}

test('a pasted text keeps its first line; typed text is unchanged', async () => {
    const { session } = browser;
    await openPage(session);
    const { page } = session;
    const rows = [
        // name, text before, caret (start, end), pasted, field after
        ['a spreadsheet cell with its line break', '', [0, 0], '5\n', '5'],
        ['a Windows line break', '', [0, 0], '12\r\n', '12'],
        ['two lines: the first', '', [0, 0], '1000\n50\n', '1000'],
        ['into the middle, the rest kept', '19', [1, 1], '0\n7', '109'],
        ['over a selection', '1234', [1, 3], '9\n', '194'],
        ['a first line that is empty', '7', [1, 1], '\n8', '7'],
        ['one line as it stands', '', [0, 0], ' 2.5e1', ' 2.5e1'],
    ];
    for (const [name, before, [start, end], pasted, after] of rows) {
        await page.$eval('#Edit2', (e, [text, s, t]) => {
            e.value = text;
            e.setSelectionRange(s, t);
        }, [before, start, end]);
        await paste(page, 'Edit2', pasted);
        assert.equal(await page.$eval('#Edit2', (e) => e.value), after, name);
    }
    await page.$eval('#Edit2', (e) => { e.value = ''; });
    await page.keyboard.type('-12.5e+1');
    assert.equal(await page.$eval('#Edit2', (e) => e.value), '-12.5e+1', 'typed');
});

// The tool takes no argument longer than the system allows (128 KiB), so the longest texts
// are held to the tool's picture for the value they stand for.
for (const [name, length, sameText, needs] of [['40,000', 40000, true, []],
                                                ['1,000,000', 1000000, false, ['millionCharacterFields']]]) {
    engineTest(`${name} characters in each field trace what the tool traces`, { needs }, async () => {
        const { page } = browser.session;
        await openPage(browser.session);
        // 100 with a long exponent, 600 after a long run of spaces, 40 after leading zeros.
        const texts = [
            '1e' + '0'.repeat(length - 3) + '2',
            ' '.repeat(length - 3) + '600',
            '0'.repeat(length - 2) + '40',
        ];
        for (const [i, text] of texts.entries()) await paste(page, `Edit${i + 1}`, text);
        assert.deepEqual(await page.$$eval('input', (f) => f.map((e) => e.value.length)),
                         [length, length, length]);
        await page.click('#Button1');
        await waitFinished(page);
        const expected = readPpm(render(sameText ? texts : ['100', '600', '40'], 'long.ppm'));
        assert.equal(differingPixels(await canvasRgb(page), expected.rgb), 0);
    });
}
