// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The engines' start: Chromium (headless, puppeteer-core over its DevTools protocol), Firefox
// ESR (puppeteer-core over WebDriver BiDi, on an X server of its own) and WebKitGTK (the
// MiniBrowser under WebKitWebDriver, on an X server of its own), each in the test's profile and
// kept from every host but the site's; the Firefox page's keys and touches mended to what a
// user's would be; and the record a WebKit page keeps of its own errors and requests.

import { mkdir, writeFile } from 'node:fs/promises';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { engine, lacks } from './engine.mjs';
import { startDriver } from './webdriver.mjs';
import { WebDriverPage } from './webdriverpage.mjs';
import { kXKeys, pressOnX } from './xkeys.mjs';

const chromium = process.env.KONCHOIDA_CHROMIUM || '/usr/bin/chromium';
const firefox = process.env.KONCHOIDA_FIREFOX || '/usr/bin/firefox-esr';
const kMiniBrowser = process.env.KONCHOIDA_MINIBROWSER ||
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// A private X server: Xvfb names the display it found free. It never resets: a server that
// resets as its last client leaves refuses a client that connects meanwhile.
export async function startXvfb(width, height) {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-noreset', '-screen', '0', `${width}x${height}x24`,
                                '-dpi', '96', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let log = '';
    xvfb.stderr.on('data', (d) => { log += d; });
    const display = await new Promise((resolve, reject) => {
        xvfb.stdio[3].once('data', (d) => resolve(':' + String(d).trim()));
        xvfb.once('exit', () => reject(new Error(`Xvfb did not start: ${log}`)));
    });
    return { xvfb, display };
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
export const takeRecord = () => {
    const record = window.konchoidaRecord || { errors: [] };
    window.konchoidaRecord = undefined;
    return {
        errors: record.errors,
        requests: performance.getEntriesByType('resource').map((entry) => entry.name),
    };
};

export const outside = (origin, url) =>
    !url.startsWith(origin + '/') && !/^(data|blob|about|chrome-error):/.test(url);

export async function launch({ width, height, deviceScaleFactor, throttled, touch, clipboard, timesFrames },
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
export function touchWithAzimuth(page) {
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
export function returnKeyForEnter(keyboard) {
    for (const name of ['press', 'down', 'up']) {
        const original = keyboard[name].bind(keyboard);
        keyboard[name] = (key, ...rest) => original(key === 'Enter' ? '\uE006' : key, ...rest);
    }
}

// Pressed on Firefox's X server: the keys its WebDriver BiDi has no code for (it takes a key
// only as one of WebDriver's codes, U+E000 to U+E05D, or as one character to type), and
// Shift+F10, which sent over BiDi arrives as keys only, never as the context menu a keyboard's
// Shift+F10 opens.
export function xKeysForFirefox(page, display) {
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

// Starts X, the driver and a MiniBrowser; `hooks` gather what the page reports before each
// navigation and after each load. The screen holds the window at `scale` device pixels to a
// CSS pixel (GDK_SCALE in `env`).
export async function launchWebKit({ width, height, scale = 1, env, hooks, clipboard = false }) {
    const { xvfb, display } = await startXvfb(Math.max(width + 200, 1280) * scale,
                                              Math.max(height + 300, 1024) * scale);
    // The MiniBrowser's toolbar would keep its window at least 447 px wide, wider than a phone:
    // GTK's user style sheet, in the profile, shrinks its buttons and address field to nothing.
    if (env.XDG_CONFIG_HOME) {
        await mkdir(join(env.XDG_CONFIG_HOME, 'gtk-3.0'), { recursive: true });
        await writeFile(join(env.XDG_CONFIG_HOME, 'gtk-3.0', 'gtk.css'),
                        'button, entry, image { min-width: 0; min-height: 0; padding: 0; margin: 0; ' +
                        'border-width: 0; font-size: 1px; -gtk-icon-transform: scale(0.1); }\n');
    }
    const driverEnv = { ...process.env, ...env, DISPLAY: display };
    const { driver, base } = await startDriver(driverEnv);
    const response = await fetch(`${base}/session`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({
            capabilities: {
                alwaysMatch: {
                    'webkitgtk:browserOptions': {
                        binary: kMiniBrowser,
                        args: ['--automation', ...(clipboard ? ['--javascript-can-access-clipboard=true'] : [])],
                    },
                    unhandledPromptBehavior: 'ignore',
                    timeouts: { script: 600000, pageLoad: 60000, implicit: 0 },
                },
            },
        }),
    });
    const created = (await response.json()).value;
    if (!created.sessionId) {
        driver.kill();
        xvfb.kill();
        throw new Error(`no WebKit session: ${JSON.stringify(created)}`);
    }
    const page = new WebDriverPage(base, created.sessionId, hooks, display);
    try {
        page.m_window = await page.command('GET', '/window');
        await page.setViewport({ width, height });
    } catch (error) {
        // Nothing of the engine outlives a start that failed: the test's process would wait for it.
        process.kill(-driver.pid, 'SIGKILL');
        xvfb.kill();
        throw error;
    }
    return {
        page,
        version: created.capabilities.browserVersion,
        async close() {
            await fetch(`${base}/session/${created.sessionId}`, { method: 'DELETE' }).catch(() => {});
            // The driver, the browser and its web processes, then X; the profile is removed only
            // when no process of the group can write in it any more.
            const group = -driver.pid;
            const alive = () => {
                try {
                    process.kill(group, 0);
                    return true;
                } catch {
                    return false;
                }
            };
            try { process.kill(group, 'SIGTERM'); } catch { /* gone already */ }
            for (let waited = 0; alive(); waited += 20) {
                if (waited === 5000) process.kill(group, 'SIGKILL');
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
            xvfb.kill();
            if (xvfb.exitCode === null && xvfb.signalCode === null) await once(xvfb, 'exit');
        },
    };
}
