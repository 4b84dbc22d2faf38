// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's downloads caught for the test: by Chromium for real, by the other engines kept in
// the page.

import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Keeps, in the page, what each download link that is clicked offers (its name and bytes),
// instead of the download: for the engines whose driver cannot catch a download.
function keepDownloadsInPage() {
    if (window.konchoidaDownloads) return;
    const kept = [];
    window.konchoidaDownloads = kept;
    // The bytes behind each object URL, read from the Blob itself: the site's policy lets no
    // script fetch a blob: URL.
    const blobs = new Map();
    const createObjectURL = URL.createObjectURL.bind(URL);
    URL.createObjectURL = (blob) => {
        const url = createObjectURL(blob);
        blobs.set(url, blob);
        return url;
    };
    document.addEventListener('click', (event) => {
        const link = event.target instanceof Element && event.target.closest('a[download]');
        if (!link) return;
        event.preventDefault();
        const item = { name: link.download, bytes: null };
        kept.push(item);
        blobs.get(link.href).arrayBuffer().then((buffer) => {
            let text = '';
            const bytes = new Uint8Array(buffer);
            for (let i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            item.bytes = btoa(text);
        });
    }, true);
}

// Catches the page's downloads: `next()` resolves to the bytes and the suggested name of the
// next download that completes; `begun()` resolves to the names of every download begun so
// far, in order. Chromium downloads them for real, into a folder of the test's; the other
// engines' drivers cannot, and the page keeps what it offered to download.
export async function catchDownloads(session) {
    if (session.engine !== 'chromium') {
        const { page } = session;
        if (session.engine === 'firefox') await page.evaluateOnNewDocument(keepDownloadsInPage);
        else session.browser.page.m_hooks.afterLoads.push(keepDownloadsInPage);
        await page.evaluate(keepDownloadsInPage);
        let taken = 0;
        return {
            async next() {
                const item = await page.waitForFunction((i) => {
                    const kept = window.konchoidaDownloads[i];
                    return kept && kept.bytes !== null && kept;
                }, { polling: 50, timeout: 60000 }, taken);
                const { name, bytes } = await (item.jsonValue ? item.jsonValue() : item);
                ++taken;
                return { name, bytes: Buffer.from(bytes, 'base64') };
            },
            begun: () => page.evaluate(() => window.konchoidaDownloads.map((item) => item.name)),
            close: async () => {},
        };
    }
    const dir = await mkdtemp(join(tmpdir(), 'konchoida-downloads-'));
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
    const names = new Map();
    const waiting = [];
    const done = [];
    cdp.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
    cdp.on('Browser.downloadProgress', async (e) => {
        if (e.state !== 'completed') return;
        const item = { name: names.get(e.guid), bytes: await readFile(join(dir, e.guid)) };
        if (waiting.length) waiting.shift()(item);
        else done.push(item);
    });
    return {
        next: () => (done.length ? Promise.resolve(done.shift())
                                 : new Promise((resolve) => waiting.push(resolve))),
        begun: async () => [...names.values()],
        close: () => rm(dir, { recursive: true, force: true }),
    };
}
