// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's ready time: from the start of navigation to the first field having the focus,
// in Debian's headless Chromium, the site served locally, each visit in a fresh profile (the
// first visit, with nothing cached). Also the time until the core has loaded behind it.
//
//   KONCHOIDA_SITE=build-web/site node bench/web_ready.mjs [VISITS]
// (run from the source tree; it takes puppeteer-core from tests/web, `make web-test` installs it)

import { openPage, startBrowser } from '../tests/web/lib/browser.mjs';

const kBudgetMs = 1000;
const visits = Number(process.argv[2] || 5);
const focus = [];
const core = [];
for (let i = 0; i < visits; ++i) {
    const session = await startBrowser();
    try {
        await openPage(session);
        const [ready, loaded] = await session.page.evaluate(() => [
            performance.getEntriesByName('konchoida-ready')[0].startTime,
            performance.getEntriesByName('konchoida-core')[0].startTime,
        ]);
        focus.push(ready);
        core.push(loaded);
        if (session.leaks.length) throw new Error(`requests left the site: ${session.leaks}`);
    } finally {
        await session.close();
    }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const line = (name, values, floor) =>
    console.log(`${name.padEnd(28)} median ${median(values).toFixed(0).padStart(5)} ms  ` +
                `max ${Math.max(...values).toFixed(0).padStart(5)} ms` +
                (floor ? `   budget ${floor} ms: ${median(values) <= floor ? 'within' : 'OVER'}` : ''));
console.log(`page ready, ${visits} first visits, served on 127.0.0.1`);
line('first field focused', focus, kBudgetMs);
line('core loaded', core);
