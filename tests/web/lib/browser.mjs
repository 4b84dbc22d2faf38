// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page in each browser engine the tests know: Debian's Chromium (headless, through
// puppeteer-core over its DevTools protocol), Debian's Firefox ESR (headless, puppeteer-core
// over WebDriver BiDi) and WebKitGTK (Debian's WebKitWebDriver, W3C WebDriver, lib/webdriver.mjs),
// chosen by KONCHOIDA_ENGINE. Each has a profile of its own, and the site is served beside it.
// No request may leave the site: the engines are kept from other hosts, and every request
// that tries is recorded for the test to report. Where an engine cannot do what a test needs,
// the test says so (engineTest).

import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { kAxePath, serveSite } from './server.mjs';
import { readPng } from './images.mjs';
import { launchWebKit, startXvfb } from './webdriver.mjs';
import { kXKeys, pressOnX } from './xkeys.mjs';

export const siteDir = process.env.KONCHOIDA_SITE;
export const renderTool = process.env.KONCHOIDA_RENDER;
export const engine = process.env.KONCHOIDA_ENGINE || 'chromium';
const chromium = process.env.KONCHOIDA_CHROMIUM || '/usr/bin/chromium';
const firefox = process.env.KONCHOIDA_FIREFOX || '/usr/bin/firefox-esr';

// What an engine cannot do for a test, through the driver the tests have for it, and why.
const kLacks = {
    firefox: {
        devtools: 'Firefox is driven over WebDriver BiDi, which has no Chromium DevTools protocol',
        accessibilityTree: 'the accessibility tree is read whole, with its text nodes, through the ' +
            'Chromium DevTools protocol; WebDriver BiDi finds only elements in it, by role and name',
        userTab: 'the tab is one the driver opened, which Firefox lets the page close itself: ' +
            'after Yes the tab is gone instead of saying that the program has ended',
        buttonKeys: 'driven over WebDriver BiDi, Firefox ESR presses no focused button on Enter or ' +
            'Space (keydown, keypress and keyup arrive, no click), nor selects a field\'s text on Tab',
    },
    webkit: {
        devtools: 'WebKit is driven over W3C WebDriver, which has no Chromium DevTools protocol',
        secondTab: 'the tests\' WebDriver client drives the one window of the MiniBrowser it starts',
        accessibilityTree: 'the accessibility tree is read whole, with its text nodes and ' +
            'descriptions, through the Chromium DevTools protocol; W3C WebDriver tells only an ' +
            'element\'s computed name and role',
        // Set through GTK's own window scale, GDK_SCALE, which is a whole number in GTK 3.
        fractionalDevicePixelRatio: 'WebKitGTK takes its device pixel ratio from GTK 3\'s window ' +
            'scale (GDK_SCALE), a whole number; neither WebKitWebDriver nor the browser has a way ' +
            'to another ratio',
        touch: 'WebKitWebDriver takes pointer actions of the type touch but sends them as a ' +
            'mouse\'s (pointerType mouse, no touch events), and WebKitGTK shows the page no touch ' +
            'screen (maxTouchPoints 0, no coarse pointer)',
        millionCharacterFields: 'WebKit cuts the value of every text field to 524,288 characters, ' +
            'set from a script or pasted alike, so no field holds a million',
        leaveQuestion: 'a page under WebKit\'s automation never asks the leave-page question: a ' +
            'reload by the driver, by the page\'s script or by F5 on the window goes ahead at once and ' +
            'no Alert endpoint sees a prompt, and WebKitWebDriver (W3C WebDriver classic, no BiDi, no ' +
            'unhandledPromptBehavior per prompt type) cannot ask otherwise; the same MiniBrowser ' +
            'without automation asks a user who reloads the page',
    },
};

// Why this engine cannot run a test needing `feature`, or null when it can.
export function lacks(feature) {
    return (kLacks[engine] && kLacks[engine][feature]) || null;
}

// A test that needs the features named: where this engine lacks one, the test is not run and
// says which engine and why, in the output the test run prints.
export function engineTest(name, { needs = [] }, body) {
    const reasons = needs.map(lacks).filter(Boolean);
    if (reasons.length === 0) return test(name, body);
    const reason = `not in ${engine}: ${reasons.join('; ')}`;
    console.log(`# ${name}: ${reason}`);
    return test(name, { skip: reason }, () => {});
}

// What a page keeps of its own errors and requests, for an engine whose driver reports
// neither: put in at each load, read before each navigation and at the end.
function recordInPage() {
    if (window.konchoidaRecord) return;
    const record = { errors: [] };
    window.konchoidaRecord = record;
    window.addEventListener('error', (event) => record.errors.push(String(event.message)));
    window.addEventListener('unhandledrejection', (event) => record.errors.push(String(event.reason)));
    const error = console.error.bind(console);
    console.error = (...args) => {
        record.errors.push(args.map(String).join(' '));
        error(...args);
    };
}
const takeRecord = () => {
    const record = window.konchoidaRecord || { errors: [] };
    window.konchoidaRecord = undefined;
    return {
        errors: record.errors,
        requests: performance.getEntriesByType('resource').map((entry) => entry.name),
    };
};

const outside = (origin, url) =>
    !url.startsWith(origin + '/') && !/^(data|blob|about|chrome-error):/.test(url);

async function launch({ width, height, deviceScaleFactor, throttled, touch, clipboard, timesFrames },
                      profile, leaks, errors, originOf) {
    if (engine === 'chromium') {
        return puppeteer.launch({
            executablePath: chromium,
            headless: true,
            userDataDir: profile,
            ignoreDefaultArgs: throttled ? kUnthrottled : [],
            args: [
                '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--disable-extensions', '--font-render-hinting=none',
                '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
            ],
            defaultViewport: { width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch },
        });
    }
    if (engine === 'firefox') {
        // On an X server of its own rather than headless: a headless Firefox's page never has
        // the focus, and a focused button there does not answer Enter or Space.
        const { xvfb, display } = await startXvfb(Math.max(width + 200, 1280), Math.max(height + 300, 1024));
        const browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: firefox,
            headless: false,
            env: { ...process.env, DISPLAY: display },
            userDataDir: profile,
            defaultViewport: { width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch },
            // Every other host through a proxy that is not there; the site's own address is
            // never proxied.
            extraPrefsFirefox: {
                'network.proxy.type': 1,
                'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
                'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9,
                'network.proxy.no_proxies_on': '',
                'network.proxy.allow_hijacking_localhost': false,
                // A headless window has the focus, as the one window on a screen has.
                'focusmanager.testmode': true,
                'network.dns.disablePrefetch': true,
                'network.prefetch-next': false,
                'browser.safebrowsing.update.enabled': false,
                'app.update.enabled': false,
                // Firefox has no clipboard permission to grant: this lets a script read and
                // write the clipboard without a user's gesture and without its paste prompt.
                ...(clipboard ? { 'dom.events.testing.asyncClipboard': true } : {}),
                // Firefox takes no touch screen from the viewport asked for: its own settings
                // make one, a finger as the only pointer (coarse, no hover) with five touch points.
                ...(touch ? kFirefoxTouch : {}),
            },
        });
        browser.once('disconnected', () => xvfb.kill());
        browser.konchoidaDisplay = display;
        return browser;
    }
    if (engine === 'webkit') {
        if (!Number.isInteger(deviceScaleFactor)) throw new Error(lacks('fractionalDevicePixelRatio'));
        // Other hosts through a proxy that is not there.
        const env = {
            GDK_SCALE: String(deviceScaleFactor),
            // A test that times the page's frames has the page painted by the CPU: on an X server
            // without a GPU, WebKitGTK paints through Mesa's software GL, which compiles a shader
            // the first time each kind of drawing is asked of it (the first box shown, its bar)
            // and holds the page's frames 200 to 700 ms meanwhile, the page idle. The compositor
            // still compiles a few of its own once; the test shows its box once beforehand.
            ...(timesFrames ? { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' } : {}),
            http_proxy: 'http://127.0.0.1:9', https_proxy: 'http://127.0.0.1:9',
            no_proxy: '127.0.0.1', HOME: profile, XDG_CACHE_HOME: join(profile, 'cache'),
            XDG_DATA_HOME: join(profile, 'data'), XDG_CONFIG_HOME: join(profile, 'config'),
        };
        const hooks = {
            async beforeLeave(page) {
                const record = await page.evaluate(takeRecord).catch(() => null);
                if (!record) return;
                errors.push(...record.errors);
                leaks.push(...record.requests.filter((url) => outside(originOf(), url)));
            },
            // What runs in each page once it has loaded; a test's catcher adds its own.
            afterLoads: [recordInPage],
            async afterLoad(page) {
                for (const script of this.afterLoads) await page.evaluate(script).catch(() => {});
            },
        };
        // WebKitGTK has no clipboard permission to grant, only a setting of the browser.
        return launchWebKit({ width, height, scale: deviceScaleFactor, env, hooks, clipboard });
    }
    throw new Error(`no engine ${engine}`);
}

const kFirefoxTouch = {
    'ui.primaryPointerCapabilities': 1,
    'ui.allPointerCapabilities': 1,
    'dom.maxtouchpoints.testing.value': 5,
};

// Puppeteer gives a touch an altitude angle but no azimuth angle, which WebDriver BiDi takes
// as 0 when missing; Firefox passes the missing one on as undefined and refuses the touch
// (NS_ERROR_ILLEGAL_VALUE). The azimuth is given.
function touchWithAzimuth(page) {
    const context = page.mainFrame().browsingContext;
    const perform = context.performActions.bind(context);
    context.performActions = (sources, ...rest) => perform(sources.map((source) => (
        source.parameters && source.parameters.pointerType === 'touch'
            ? { ...source, actions: source.actions.map((action) => (
                action.altitudeAngle !== undefined && action.azimuthAngle === undefined
                    ? { ...action, azimuthAngle: 0 } : action)) }
            : source)), ...rest);
}

// Enter as the main keyboard's key: puppeteer sends WebDriver's other Enter, the keypad's,
// which does not press a focused button in Firefox.
function returnKeyForEnter(keyboard) {
    for (const name of ['press', 'down', 'up']) {
        const original = keyboard[name].bind(keyboard);
        keyboard[name] = (key, ...rest) => original(key === 'Enter' ? '\uE006' : key, ...rest);
    }
}

// Pressed on Firefox's X server: the keys its WebDriver BiDi has no code for (it takes a key
// only as one of WebDriver's codes, U+E000 to U+E05D, or as one character to type), and
// Shift+F10, which sent over BiDi arrives as keys only, never as the context menu a keyboard's
// Shift+F10 opens.
function xKeysForFirefox(page, display) {
    const { keyboard } = page;
    const [down, up, press] = [keyboard.down, keyboard.up, keyboard.press].map((f) => f.bind(keyboard));
    let shift = false;
    keyboard.down = (key, ...rest) => {
        if (key === 'Shift') shift = true;
        return down(key, ...rest);
    };
    keyboard.up = (key, ...rest) => {
        if (key === 'Shift') shift = false;
        return up(key, ...rest);
    };
    const x = { display, windowClass: 'firefox' };
    keyboard.press = (key, ...rest) => {
        if (key in kXKeys) return pressOnX(page, x, kXKeys[key], key);
        if (key === 'F10' && shift) return pressOnX(page, x, 'shift+F10', key);
        return press(key, ...rest);
    };
}

// Puppeteer's defaults that keep a hidden tab's timers at full pace; a page that must keep
// the window's pace when hidden is tested with them left out (`throttled`), as users run it.
const kUnthrottled = ['--disable-background-timer-throttling',
                      '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding'];

// `touch` makes a phone or tablet: a touch screen, a mobile viewport, a coarse pointer.
// `clipboard` lets the test's own scripts read and write the clipboard of the site's pages, as
// a user's paste and copy do. `timesFrames`: the test times the page's frames, which are then
// kept from the engine's own stalls that no page causes (see the WebKit launch).
export async function startBrowser({ deviceScaleFactor = 1, width = 1024, height = 700,
                                     throttled = false, touch = false, clipboard = false,
                                     timesFrames = false } = {}) {
    if (!siteDir) throw new Error('KONCHOIDA_SITE names no site');
    const server = await serveSite(siteDir);
    const profile = await mkdtemp(join(tmpdir(), `konchoida-${engine}-`));
    const leaks = [];
    const errors = [];
    let browser;
    try {
        browser = await launch({ width, height, deviceScaleFactor, throttled, touch, clipboard,
                                 timesFrames }, profile, leaks, errors, () => server.origin);
    } catch (error) {
        // The server would hold the test run open.
        await server.close();
        await rm(profile, { recursive: true, force: true });
        throw error;
    }
    if (engine === 'webkit') {
        const { page } = browser;
        return {
            browser, page, server, leaks, errors, engine,
            async close() {
                await browser.page.evaluate(takeRecord).then((record) => {
                    errors.push(...record.errors);
                    leaks.push(...record.requests.filter((url) => outside(server.origin, url)));
                }).catch(() => {});
                await browser.close();
                await server.close();
                await rm(profile, { recursive: true, force: true });
            },
        };
    }
    const watch = (page) => {
        page.on('request', (request) => {
            if (outside(server.origin, request.url())) leaks.push(request.url());
        });
        page.on('pageerror', (error) => errors.push(String(error)));
        page.on('console', (message) => {
            if (message.type() === 'error') errors.push(message.text());
        });
    };
    browser.on('targetcreated', async (target) => {
        const page = await target.page().catch(() => null);
        if (page) watch(page);
    });
    // Firefox's first tab never has the focus when driven over BiDi (a focused button there
    // does not answer Enter); a tab opened by the driver has it.
    const first = (await browser.pages())[0];
    const page = engine === 'firefox' || !first ? await browser.newPage() : first;
    if (engine === 'firefox' && first) await first.close();
    watch(page);
    if (clipboard && engine === 'chromium') {
        await browser.defaultBrowserContext().overridePermissions(
            server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    }
    if (engine === 'firefox') {
        returnKeyForEnter(page.keyboard);
        xKeysForFirefox(page, browser.konchoidaDisplay);
        touchWithAzimuth(page);
        // Firefox gives the first page the window's size, not the viewport asked for.
        await page.setViewport({ width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch });
    }
    return {
        browser, page, server, leaks, errors, engine,
        async close() {
            await browser.close();
            await server.close();
            await rm(profile, { recursive: true, force: true });
        },
    };
}

// Hides the session's page as a user does who puts something else in front of it, with the
// browser's own throttling of what is hidden; resolves, once the page is hidden, to a function
// that shows it again. Chromium and Firefox hide a tab behind another tab in front; WebKitGTK's
// MiniBrowser opens new tabs and windows beside the page without hiding it, and its window is
// minimised instead.
export async function hidePage(session) {
    const { page } = session;
    let show;
    if (session.engine === 'webkit') {
        await page.minimize();
        show = () => page.restore();
    } else {
        const other = await session.browser.newPage();
        await other.bringToFront();
        show = async () => {
            await page.bringToFront();
            await other.close();
        };
    }
    await page.waitForFunction(() => document.visibilityState === 'hidden', { polling: 50 });
    return show;
}

// Goes to `url` as a user who leaves the page: leaving a page that shows a picture asks
// first, and here the answer is to leave.
export async function leaveFor(page, url) {
    const leave = (dialog) => (dialog.type() === 'beforeunload' ? dialog.accept() : undefined);
    page.on('dialog', leave);
    try {
        await page.goto(url, { waitUntil: 'load' });
    } finally {
        page.off('dialog', leave);
    }
}

// Opens the page afresh and waits until the core is ready behind it.
export async function openPage(session, path = '/') {
    await leaveFor(session.page, session.server.origin + path);
    await session.page.waitForSelector('html[data-ready="true"]');
}

export async function focusedId(page) {
    return page.evaluate(() => document.activeElement && document.activeElement.id);
}

// Types into the three fields as a user does: into the focused first field, then with Tab.
export async function enter(page, t, a, b) {
    await page.focus('#Edit1');
    await page.keyboard.type(t);
    await page.focus('#Edit2');
    await page.keyboard.type(a);
    await page.focus('#Edit3');
    await page.keyboard.type(b);
}

export async function announcements(page) {
    return page.$$eval('#announcer p', (lines) => lines.map((line) => line.textContent));
}

// Waits until the last curve is finished, the live region says so (with `last`, in those
// words) and the canvas shows it. The page's timer is asked too: right after OK, until the
// new curve's first tick, the live region still ends with the curve before and the core's
// phase is not yet tracing, but the timer already runs. The canvas is painted with the frame
// after the last tick: nothing may be waiting for that frame.
export async function waitFinished(page, { timeout = 60000, last = null } = {}) {
    await page.waitForFunction((words) => {
        const line = document.querySelector('#announcer p:last-child');
        const form = window.konchoida;
        return line !== null && (words === null ? line.textContent.endsWith(' je dokončena.')
                                                : line.textContent === words) &&
            form.m_timer === null && !form.m_core.tracing() && !form.m_picture.m_pending;
    }, { timeout, polling: 50 }, last);
}

// The canvas's pixels as RGB rows (through a lossless PNG, the quickest way out of the page).
export async function canvasRgb(page) {
    const url = await page.$eval('#Image1', (canvas) => canvas.toDataURL('image/png'));
    return readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')).rgb;
}

// A short fingerprint of the canvas, taken in the page.
const fingerprint = () => {
    const canvas = document.getElementById('Image1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum = (sum * 31 + data[i] + data[i + 1] * 7) >>> 0;
    return sum;
};

// Waits until the canvas changes from what it shows now: the curve grows.
export async function waitForGrowth(page) {
    const now = await page.evaluate(fingerprint);
    await page.waitForFunction(`(${fingerprint})() !== ${now}`, { polling: 50 });
}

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

// How many elements the engine's own accessibility tree gives the accessible name `name`
// (Chromium's through its DevTools protocol, Firefox's through WebDriver BiDi's locateNodes,
// WebKit's element by element through W3C WebDriver's computed label and role).
export async function accessibleNamed(page, name) {
    if (page.elementsNamed) return page.elementsNamed(name);
    return (await page.$$(`::-p-aria([name=${JSON.stringify(name)}])`)).length;
}

// The accessibility rules axe-core checks, run in the page (the same in every engine), loaded
// from the test server as one of the site's own scripts, which the site's policy allows:
// each violation as "rule: the elements".
export async function violations(page) {
    return page.evaluate(async (src) => {
        if (!window.axe) {
            await new Promise((resolve, reject) => {
                const script = document.createElement('script');
                script.src = src;
                script.onload = resolve;
                script.onerror = () => reject(new Error(`${src} did not load`));
                document.head.append(script);
            });
        }
        const results = await window.axe.run(document);
        return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    }, kAxePath);
}

// One browser for the tests of a file: started before them (the page opened unless `open` is
// false), and closed after them, each request that left the site failing the file.
export function browserForFile({ open = true, ...options } = {}) {
    let started;
    // `ready` resolves to the session once it is there, for further set-up of the file's own.
    const holder = { ready: new Promise((resolve) => { started = resolve; }) };
    before(async () => {
        holder.session = await startBrowser(options);
        if (open) await openPage(holder.session);
        started(holder.session);
    });
    after(async () => {
        const { session } = holder;
        if (!session) return;
        try {
            assert.deepEqual(session.leaks, [], 'requests that left the site');
            assert.deepEqual(session.errors, [], 'errors in the page');
        } finally {
            await session.close();
        }
    });
    return holder;
}

// Presses a key, `times` times, with Shift held if asked.
export async function press(page, key, { times = 1, shift = false } = {}) {
    for (let i = 0; i < times; ++i) {
        if (shift) await page.keyboard.down('Shift');
        await page.keyboard.press(key);
        if (shift) await page.keyboard.up('Shift');
    }
}
