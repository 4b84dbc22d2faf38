// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Releases as a returning user meets them: release A visited from a careless host (every file
// kept a day in the browser's HTTP cache), then release B put on the same origin. The user
// gets B whole, online and then offline, never a file of A beside one of B; a page in use is
// told that B waits and loads it when asked, with its fields kept, while a page nobody has used
// yet loads it at once; a module of another release is refused with a message; and the page
// runs under the strict policy of web/headers.txt with no violation.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { catchDownloads, engine, engineTest, enter, lacks, openPage, siteDir, startBrowser, violations,
    waitFinished } from './lib/browser.mjs';
import { render } from './lib/images.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const cmake = process.env.KONCHOIDA_CMAKE || 'cmake';

const releaseOf = async (dir) =>
    (await readFile(join(dir, 'sw.js'), 'utf8')).match(/^const kRelease = '(.*)';$/m)[1];

// Release B, made from A as a build of another release would be: a text of the page changed,
// core.js and the module naming release B (its id written over A's, the same length, in the
// module's WebAssembly), and the files tied together again by the build's own step.
async function makeReleaseB(a, dir) {
    await cp(a, dir, { recursive: true });
    const idA = await releaseOf(a);
    const idB = idA.slice(0, -1) + (idA.endsWith('B') ? 'C' : 'B');
    const texts = join(dir, 'texts.js');
    await writeFile(texts, (await readFile(texts, 'utf8')) + '// Release B.\n');
    const core = join(dir, 'core.js');
    const coreText = await readFile(core, 'utf8');
    assert.ok(coreText.includes(`const KC_RELEASE = '${idA}';`), 'core.js names its release');
    await writeFile(core, coreText.replace(`const KC_RELEASE = '${idA}';`, `const KC_RELEASE = '${idB}';`));
    const module = join(dir, 'konchoida-core.js');
    const moduleText = await readFile(module, 'utf8');
    const [, base64] = moduleText.match(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/);
    const wasm = Buffer.from(base64, 'base64');
    const needle = Buffer.from(`${idA}\0`);
    const at = wasm.indexOf(needle);
    assert.ok(at >= 0 && wasm.indexOf(needle, at + 1) < 0, 'the release id stands once in the module');
    Buffer.from(`${idB}\0`).copy(wasm, at);
    await writeFile(module, moduleText.replace(base64, wasm.toString('base64')));
    await cp(join(here, '..', '..', 'web', 'site', 'sw.js'), join(dir, 'sw.js'));
    execFileSync(cmake, [`-DSITE=${dir}`, `-DRELEASE=${idB}`, '-P', join(here, '..', '..', 'web', 'release.cmake')]);
    return idB;
}

// Every file of the release as the page gets it now (through the service worker), against
// the release's SHA256SUMS: the names of those that differ.
async function filesNotOf(page, dir) {
    const sums = (await readFile(join(dir, 'SHA256SUMS'), 'utf8')).trim().split('\n')
        .map((line) => line.split(/\s+/)).filter(([, path]) => path !== 'sw.js');
    const got = await page.evaluate(async (paths) => Promise.all(paths.map(async (path) => {
        const bytes = await (await fetch(path)).arrayBuffer();
        return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
            .map((b) => b.toString(16).padStart(2, '0')).join('');
    })), sums.map(([, path]) => path));
    return sums.filter(([hash], i) => got[i] !== hash).map(([, path]) => path);
}

let work;
let releaseB;
let idA;
let idB;
before(async () => {
    work = await mkdtemp(join(tmpdir(), 'konchoida-releases-'));
    releaseB = join(work, 'B');
    idA = await releaseOf(siteDir);
    idB = await makeReleaseB(siteDir, releaseB);
});
after(async () => { await rm(work, { recursive: true, force: true }); });

async function withSession(body, options = {}) {
    const session = await startBrowser(options);
    try {
        await body(session);
        assert.deepEqual(session.leaks, [], 'requests that left the site');
        assert.deepEqual(session.errors, [], 'errors in the page');
    } finally {
        await session.close();
    }
}

const shownRelease = (page) => page.evaluate(() => window.konchoida.m_core.release);

test('release A, then B on the same origin: B whole, online and offline', async () => {
    await withSession(async ({ page, server }) => {
        server.setExtraHeaders({ 'Cache-Control': 'max-age=86400' });
        await openPage({ page, server });
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        assert.equal(await shownRelease(page), idA);
        assert.deepEqual(await filesNotOf(page, siteDir), [], 'A whole');

        // B is published; the browser's HTTP cache still holds every file of A.
        server.setRoot(releaseB);
        await page.reload({ waitUntil: 'load' });
        // The untouched page takes B once all of it is in, and reloads into it.
        await page.waitForFunction((id) => window.konchoida && window.konchoida.m_core &&
            window.konchoida.m_core.release === id, { timeout: 30000, polling: 100 }, idB);
        await page.waitForSelector('html[data-ready="true"]');
        assert.deepEqual(await filesNotOf(page, releaseB), [], 'B whole online');
        assert.equal(await page.$eval('#refused', (e) => e.hidden), true);
        assert.match(await page.evaluate(async () => (await fetch('texts.js')).text()), /Release B/);

        server.setOnline(false);
        await page.reload({ waitUntil: 'load' });
        await page.waitForSelector('html[data-ready="true"]');
        assert.equal(await shownRelease(page), idB);
        assert.deepEqual(await filesNotOf(page, releaseB), [], 'B whole offline');
        server.setOnline(true);
    });
});

// As the browser looks for a new sw.js when a page of the site is opened, and the page itself
// every hour. Not waited for in the page, which may reload meanwhile; a failure is an error
// of the page's.
const lookForRelease = (page) => page.evaluate(() => {
    navigator.serviceWorker.getRegistration().then((registration) => registration.update());
});

const waitForRelease = (page, id) => page.waitForFunction((release) => window.konchoida &&
    window.konchoida.m_core && window.konchoida.m_core.release === release &&
    document.documentElement.dataset.ready === 'true', { timeout: 30000, polling: 100 }, id);

// What the page shows of itself, to compare before and after the notice comes.
const pageState = (page) => page.evaluate(() => ({
    release: window.konchoida.m_core.release,
    fields: ['Edit1', 'Edit2', 'Edit3'].map((id) => document.getElementById(id).value),
    picture: !document.getElementById('Image1').hidden,
    search: window.location.search,
}));

// The notice's place beside the page's controls and the picture, in the page's coordinates.
const overlaps = (page) => page.evaluate(() => {
    const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX, bottom: r.bottom + scrollY };
    };
    const notice = box(document.getElementById('newRelease'));
    const covered = [...document.querySelectorAll('#controls input, #controls button, #Image1, #pictureFit')]
        .filter((e) => e.getClientRects().length > 0)
        .filter((e) => {
            const b = box(e);
            return b.left < notice.right && notice.left < b.right && b.top < notice.bottom && notice.top < b.bottom;
        }).map((e) => e.id);
    return { covered, top: notice.top, right: notice.right, width: innerWidth };
});

// A laptop's screen, and a phone's, on which the notice takes a few lines above the form. The
// phone is touched where the engine can be (not WebKitGTK: lacks('touch') says why); there it
// is the same narrow window clicked with the mouse.
const kScreens = [
    { name: '1366x768', width: 1366, height: 768, touch: false },
    { name: '390x844', width: 390, height: 844, touch: !lacks('touch') },
];
const shots = process.env.KONCHOIDA_SCREENSHOT_DIR;

for (const screen of kScreens) {
    test(`${screen.name}: a page in use is told that B waits and loads it when asked, its fields kept`, async () => {
        await withSession(async ({ page, server }) => {
            const press = (selector) => (screen.touch ? page.tap(selector) : page.click(selector));
            // Leaving for B is chosen, and told what it loses: the browser's question never comes.
            const questions = [];
            page.on('dialog', (dialog) => {
                questions.push(dialog.type());
                dialog.accept();
            });
            await openPage({ page, server });
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            await enter(page, '20', '1000', '50');
            await press('#Button1');
            await waitFinished(page);
            const before = await pageState(page);
            assert.deepEqual({ ...before, release: before.release === idA },
                             { release: true, fields: ['20', '1000', '50'], picture: true, search: '' });
            const focused = await page.evaluate(() => document.activeElement.id);

            server.setRoot(releaseB);
            await lookForRelease(page);
            await page.waitForFunction(() => document.getElementById('newReleaseText').textContent !== '',
                                       { timeout: 30000, polling: 100 });
            // Told, politely, in the page; nothing reloaded, nothing taken from the user.
            assert.deepEqual(await page.evaluate(() => ({
                ready: document.getElementById('newReleaseText').textContent,
                role: document.getElementById('newReleaseText').getAttribute('role'),
                what: document.getElementById('newReleaseWhat').textContent,
                described: document.getElementById('newReleaseLoad').getAttribute('aria-describedby'),
                buttons: [...document.querySelectorAll('#newRelease button')].map((b) => b.textContent),
                focused: document.activeElement.id,
            })), {
                ready: 'Je připravena nová verze stránky.', role: 'status',
                what: 'Po načtení zůstanou zadané hodnoty v polích, obrázek ale zmizí a nakreslíte ' +
                    'ho znovu tlačítkem OK.',
                described: 'newReleaseWhat', buttons: ['Načíst novou verzi', 'Později'], focused,
            });
            assert.deepEqual(await pageState(page), before);
            // Above the form, within the screen's width, over none of the controls or the picture.
            const place = await overlaps(page);
            assert.deepEqual(place.covered, []);
            assert.ok(place.top <= 8 && place.right <= place.width, JSON.stringify(place));
            assert.deepEqual(await violations(page), [], 'with the notice');
            if (shots) await page.screenshot({ path: `${shots}/newrelease-${engine}-${screen.name}.png` });

            // The keyboard reaches it: the last of the page's controls, then Tab.
            await page.focus('#Button2');
            for (let i = 0; i < 3 && await page.evaluate(() => document.activeElement.id) !== 'newReleaseLoad'; ++i)
                await page.keyboard.press('Tab');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'newReleaseLoad');
            if (!screen.touch && !lacks('buttonKeys')) await page.keyboard.press('Enter');
            else await press('#newReleaseLoad');

            await waitForRelease(page, idB);
            assert.deepEqual(await pageState(page), {
                release: idB, fields: ['20', '1000', '50'], picture: false, search: '?t=20&a=1000&b=50',
            });
            assert.deepEqual(questions, [], 'the leave-page question');
            assert.deepEqual(await filesNotOf(page, releaseB), [], 'B whole');
            assert.equal(await page.$eval('#newRelease', (e) => e.hidden), true);
            // B draws the kept values at OK.
            await press('#Button1');
            await waitFinished(page);
            assert.equal(await page.$eval('#Image1', (e) => e.hidden), false);
        }, { width: screen.width, height: screen.height, touch: screen.touch });
    });
}

test('a page nobody has used yet loads B at once, without a notice, the link\'s values kept', async () => {
    await withSession(async ({ page, server }) => {
        await openPage({ page, server }, '/?t=5&a=6&b=7');
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        // Whether the notice ever shows, kept across the reload.
        await page.evaluate(() => {
            const notice = document.getElementById('newRelease');
            new MutationObserver(() => {
                if (!notice.hidden) sessionStorage.setItem('konchoidaNoticeShown', 'yes');
            }).observe(notice, { attributes: true });
        });
        server.setRoot(releaseB);
        await lookForRelease(page);
        await waitForRelease(page, idB);
        assert.deepEqual(await pageState(page), {
            release: idB, fields: ['5', '6', '7'], picture: false, search: '?t=5&a=6&b=7',
        });
        assert.equal(await page.evaluate(() => sessionStorage.getItem('konchoidaNoticeShown')), null);
        assert.deepEqual(await filesNotOf(page, releaseB), [], 'B whole');
    });
});

test('"Později" puts the notice away: the page keeps A, and B comes with the next opening', async () => {
    await withSession(async ({ page, server }) => {
        await openPage({ page, server });
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await enter(page, '20', '1000', '50');
        server.setRoot(releaseB);
        await lookForRelease(page);
        await page.waitForFunction(() => document.getElementById('newReleaseText').textContent !== '',
                                   { timeout: 30000, polling: 100 });
        // Typed values and no picture: only what stays is said.
        assert.equal(await page.$eval('#newReleaseWhat', (e) => e.textContent),
                     'Po načtení zůstanou zadané hodnoty v polích.');
        await page.focus('#newReleaseLater');
        await page.click('#newReleaseLater');
        assert.deepEqual(await page.evaluate(() => ({
            hidden: document.getElementById('newRelease').hidden,
            focused: document.activeElement.id,
        })), { hidden: true, focused: 'Edit1' });
        assert.deepEqual(await pageState(page), {
            release: idA, fields: ['20', '1000', '50'], picture: false, search: '',
        });
        // Opened again, the page is nobody's yet: it loads B at once.
        await page.reload();
        await waitForRelease(page, idB);
        assert.deepEqual(await filesNotOf(page, releaseB), [], 'B whole');
    });
});

// B is published, and a second tab of the site, opened and left alone, finds it and lets it
// take over. Back in the first tab, which runs A still, the page is told that B serves the site
// now (in its live region at its next frame, which a hidden tab has only once shown again).
// Returns the second tab.
async function secondTabTakesOver({ browser, page, server }) {
    server.setRoot(releaseB);
    const second = await browser.newPage();
    await second.goto(server.origin + '/', { waitUntil: 'load' });
    await waitForRelease(second, idB);
    await page.bringToFront();
    await page.waitForFunction(() => document.getElementById('newReleaseText').textContent !== '',
                               { timeout: 30000, polling: 100 });
    return second;
}

engineTest('another tab that nobody uses lets B take over: the page in use is told, and loads B',
           { needs: ['secondTab'] }, async () => {
    await withSession(async ({ browser, page, server }) => {
        await openPage({ page, server });
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await enter(page, '20', '1000', '50');
        await page.waitForFunction(() => document.getElementById('Edit3').value === '50');

        const second = await secondTabTakesOver({ browser, page, server });
        assert.deepEqual(await pageState(page), {
            release: idA, fields: ['20', '1000', '50'], picture: false, search: '',
        });
        assert.equal(await page.$eval('#newReleaseWhat', (e) => e.textContent),
                     'Po načtení zůstanou zadané hodnoty v polích.');
        await page.click('#newReleaseLoad');
        await waitForRelease(page, idB);
        assert.deepEqual(await pageState(page), {
            release: idB, fields: ['20', '1000', '50'], picture: false, search: '?t=20&a=1000&b=50',
        });
        assert.deepEqual(await filesNotOf(page, releaseB), [], 'B whole');
        await second.close();
    });
});

// What the page shows when it refuses a core of another release: its words, its one button
// with the focus, its role, and whether every control is disabled.
function refusedState(page) {
    return page.evaluate(() => ({
        text: document.querySelector('#refused p').textContent,
        button: document.querySelector('#refused button').textContent,
        focused: document.activeElement === document.querySelector('#refused button'),
        role: document.getElementById('refused').getAttribute('role'),
        controls: [...document.querySelectorAll('#controls input, #controls button')]
            .every((c) => c.disabled),
    }));
}

test('a module of another release is refused, in Czech, with a reload', async () => {
    await withSession(async ({ page, server }) => {
        // A's page and core.js over B's module, as a mixed cache would hand them out.
        server.override('/konchoida-core.js', join(releaseB, 'konchoida-core.js'));
        await page.goto(server.origin + '/', { waitUntil: 'load' });
        await page.waitForSelector('#refused:not([hidden])');
        const refused = await refusedState(page);
        assert.deepEqual(refused, {
            text: `Stránka (vydání ${idA}) a její jádro (vydání ${idB}) nejsou ze stejného vydání ` +
                'a spolu nepoběží. Načtěte stránku znovu, přijde celá v jednom vydání.',
            button: 'Načíst znovu', focused: true, role: 'alert', controls: true,
        });
        // The reload brings one release whole.
        server.override('/konchoida-core.js', null);
        await page.keyboard.press('Enter');
        await page.waitForSelector('html[data-ready="true"]');
        assert.equal(await shownRelease(page), idA);
    });
});

// Files of B that import one another under names of their own, so that a Worker of the page
// can be handed B's files under A's URL while the page keeps A's: `name` becomes `as`, its
// imports of the other files renamed too.
async function mixture(files) {
    const renamed = Object.fromEntries(files.map(({ name, as }) => [name, as]));
    const served = {};
    for (const { name, as, from } of files) {
        let text = await readFile(join(from, name), 'utf8');
        for (const [other, to] of Object.entries(renamed))
            text = text.replaceAll(`from './${other}'`, `from './${to}'`);
        const path = join(work, `${from === releaseB ? 'B' : 'A'}-${as}`);
        await writeFile(path, text);
        served[`/${as}`] = path;
    }
    return served;
}

// A page of A whose export Worker starts on B's files, as after another tab let B take over
// the site: the worker's core.js, or only the module beside A's core.js.
const kMixedWorkers = [
    { name: 'B\'s worker and core', shot: 'worker', files: () => [
        { name: 'export-worker.js', as: 'export-worker.js', from: releaseB },
        { name: 'core.js', as: 'core-of-b.js', from: releaseB },
        { name: 'konchoida-core.js', as: 'module-of-b.js', from: releaseB },
    ] },
    { name: 'A\'s core.js over B\'s module', shot: 'module', files: () => [
        { name: 'export-worker.js', as: 'export-worker.js', from: siteDir },
        { name: 'core.js', as: 'core-of-a.js', from: siteDir },
        { name: 'konchoida-core.js', as: 'module-of-b.js', from: releaseB },
    ] },
];
const kExportKinds = ['svg', 'pdf', 'gif'];

for (const mixed of kMixedWorkers) {
    test(`an export whose Worker runs ${mixed.name}: refused, in Czech, with a reload, nothing downloaded`, async () => {
        await withSession(async (session) => {
            const { page, server } = session;
            const served = await mixture(mixed.files());
            for (const [path, file] of Object.entries(served)) server.override(path, file);
            const downloads = await catchDownloads(session);
            try {
                await openPage({ page, server });
                await enter(page, '20', '1000', '50');
                await page.click('#Button1');
                await page.evaluate(() => {
                    while (window.konchoida.m_core.tracing()) window.konchoida.m_core.ticks(1000);
                });
                for (const kind of kExportKinds) {
                    // Each kind from a page not yet refused, and each refused alike.
                    await page.evaluate((k) => window.konchoida.m_exporter.run(k), kind);
                    await page.waitForSelector('#refused:not([hidden])');
                    await page.waitForSelector('#exportBox:not([open])');
                    assert.deepEqual({
                        ...await refusedState(page),
                        busy: await page.evaluate(() => window.konchoida.m_exporter.busy()),
                    }, {
                        text: `Stránka (vydání ${idA}) a její jádro (vydání ${idB}) nejsou ze stejného ` +
                            'vydání a spolu nepoběží. Načtěte stránku znovu, přijde celá v jednom vydání.',
                        button: 'Načíst znovu', focused: true, role: 'alert', controls: true, busy: false,
                    }, kind);
                    assert.equal(await page.$('dialog[open]'), null, kind);
                    if (shots && kind === 'svg')
                        await page.screenshot({ path: `${shots}/exportrefused-${engine}-${mixed.shot}.png` });
                }
                assert.deepEqual(await downloads.begun(), [], 'no download');

                // The reload brings A whole, whose export is the tool's, byte for byte. The
                // picture on the screen is lost by it: the browser may ask first, and is answered.
                for (const path of Object.keys(served)) server.override(path, null);
                page.on('dialog', (dialog) => dialog.accept());
                await page.click('#refused button');
                await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' &&
                    document.getElementById('refused').hidden, { timeout: 30000, polling: 100 });
                assert.equal(await shownRelease(page), idA);
                // Opened once more, so that WebKit's downloads are caught in the page again.
                await openPage({ page, server });
                await enter(page, '20', '1000', '50');
                await page.click('#Button1');
                await page.evaluate(() => {
                    while (window.konchoida.m_core.tracing()) window.konchoida.m_core.ticks(1000);
                });
                await page.evaluate(() => window.konchoida.m_exporter.run('svg'));
                const got = await downloads.next();
                assert.equal(got.name, 'konchoida.svg');
                const expected = render(['--format', 'svg', '--', '20', '1000', '50'], 'k.svg');
                assert.ok(got.bytes.equals(expected), `${got.bytes.length} bytes, the tool's ${expected.length}`);
                assert.equal(await page.$eval('#refused', (e) => e.hidden), true);
            } finally {
                await downloads.close();
            }
        });
    });
}

engineTest('another tab lets B take over: an export of the page still running A is refused, nothing downloaded',
           { needs: ['secondTab'] }, async () => {
    await withSession(async (session) => {
        const { browser, page, server } = session;
        const downloads = await catchDownloads(session);
        try {
            await openPage({ page, server });
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            await enter(page, '20', '1000', '50');
            await page.click('#Button1');
            // B serves the site now, the export's Worker included.
            const second = await secondTabTakesOver({ browser, page, server });
            assert.equal(await shownRelease(page), idA);
            await page.evaluate(() => window.konchoida.m_exporter.run('svg'));
            await page.waitForSelector('#refused:not([hidden])');
            await page.waitForSelector('#exportBox:not([open])');
            assert.equal(await page.$eval('#refused p', (e) => e.textContent),
                         `Stránka (vydání ${idA}) a její jádro (vydání ${idB}) nejsou ze stejného ` +
                         'vydání a spolu nepoběží. Načtěte stránku znovu, přijde celá v jednom vydání.');
            assert.deepEqual(await downloads.begun(), [], 'no download');
            await second.close();
        } finally {
            await downloads.close();
        }
    });
});

test('the strict policy of a static host: sent, and nothing of the page breaks it', async () => {
    await withSession(async ({ page, server }) => {
        const response = await fetch(server.origin + '/');
        assert.match(response.headers.get('content-security-policy'),
                     /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/);
        assert.equal(response.headers.get('x-frame-options'), null, 'the page may stand in a frame');
        const watch = () => {
            window.konchoidaViolations = [];
            document.addEventListener('securitypolicyviolation',
                                      (e) => window.konchoidaViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
        };
        if (engine !== 'webkit') await page.evaluateOnNewDocument(watch);
        await openPage({ page, server });
        if (engine === 'webkit') await page.evaluate(watch);
        await page.focus('#Edit1');
        await page.keyboard.type('20');
        await page.focus('#Edit2');
        await page.keyboard.type('1000');
        await page.focus('#Edit3');
        await page.keyboard.type('50');
        await page.click('#Button1');
        await page.waitForFunction(() => !window.konchoida.m_core.tracing());
        assert.deepEqual(await page.evaluate(() => window.konchoidaViolations), []);
    });
});
