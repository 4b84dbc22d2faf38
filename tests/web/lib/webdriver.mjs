// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// WebKit (Debian's WebKitWebDriver and the MiniBrowser it starts) through W3C WebDriver, on an
// X server of its own, behind the small part of puppeteer's Page that the tests use: the same
// test then runs in every engine. WebDriver sees no request, console message or page error;
// the library collects those in the page itself (see browser.mjs).

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { readPng } from './images.mjs';
import { kXKeys, pressOnX } from './xkeys.mjs';

const kMiniBrowser = process.env.KONCHOIDA_MINIBROWSER ||
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebDriver's codes for the keys puppeteer names.
const kKeys = {
    Tab: '\uE004', Enter: '\uE006', Escape: '\uE00C', Shift: '\uE008', Control: '\uE009',
    Alt: '\uE00A', Meta: '\uE03D', Backspace: '\uE003', Delete: '\uE017', Space: ' ',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
    F10: '\uE03A',
};
const keyCode = (key) => {
    if (key in kKeys) return kKeys[key];
    // A letter key by its code, as puppeteer names it (KeyV): the letter itself.
    if (/^Key[A-Z]$/.test(key)) return key.slice(3).toLowerCase();
    if ([...key].length === 1) return key;
    throw new Error(`WebDriver has no key ${key}`);
};
// The keys W3C WebDriver has no code for are pressed on the browser's X server (lib/xkeys.mjs).
const kXModifiers = { '\uE008': 'shift', '\uE009': 'ctrl', '\uE00A': 'alt', '\uE03D': 'super' };

const freePort = () => new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
    });
});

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

// The driver on a port that was free a moment ago. Another program may take it in between:
// then the driver cannot listen and ends, and another port is taken; that is the port's
// choosing, not the test's.
async function startDriver(env) {
    for (let attempt = 0; attempt < 5; ++attempt) {
        const port = await freePort();
        // A process group of its own, so that the browser it starts ends with it.
        const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore', env, detached: true });
        const base = `http://127.0.0.1:${port}`;
        let ended = false;
        driver.once('exit', () => { ended = true; });
        for (;;) {
            if (ended) break;
            try {
                await fetch(`${base}/status`);
                return { driver, base };
            } catch {
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
        }
    }
    throw new Error('WebKitWebDriver did not start');
}

// PNG of RGB rows, for a screenshot cut to a clip.
function writePng({ width, height, rgb }) {
    const raw = Buffer.alloc(height * (width * 3 + 1));
    for (let y = 0; y < height; ++y)
        rgb.copy(raw, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
    const crcTable = Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (bytes) => {
        let c = 0xffffffff;
        for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const chunk = (type, body) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(body.length, 0);
        head.write(type, 4, 'latin1');
        const tail = Buffer.alloc(4);
        tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
        return Buffer.concat([head, body, tail]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = 2;
    return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                          chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// The page's side of an evaluation: the function's source put in the script as it stands (no
// eval, which a strict policy forbids), its value or its error handed back through
// WebDriver's asynchronous script.
const evaluation = (source) => `
    const done = arguments[arguments.length - 1];
    try {
        Promise.resolve((${source})(...arguments[0]))
            .then((result) => done({ value: result === undefined ? null : result }),
                  (error) => done({ error: String(error && error.stack || error) }));
    } catch (error) {
        done({ error: String(error && error.stack || error) });
    }`;

// A modifier held down goes with each key pressed meanwhile, in the same actions: WebKit does
// not always keep a modifier pressed in one call for the keys of the next.
const kModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta']);
class Keyboard {
    constructor(page) {
        this.m_page = page;
        this.m_held = [];
    }
    async down(key) {
        if (kModifiers.has(key)) this.m_held.push(keyCode(key));
        else await this.send([{ type: 'keyDown', value: keyCode(key) }]);
    }
    async up(key) {
        if (kModifiers.has(key)) this.m_held = this.m_held.filter((value) => value !== keyCode(key));
        else await this.send([{ type: 'keyUp', value: keyCode(key) }]);
    }
    async press(key) {
        if (key in kXKeys) {
            await this.m_page.pressOnX([...this.m_held.map((value) => kXModifiers[value]), kXKeys[key]].join('+'), key);
            return;
        }
        const value = keyCode(key);
        await this.send([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
    }
    async type(text) {
        await this.send([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
    }
    async send(actions) {
        const held = this.m_held;
        await this.m_page.keys([...held.map((value) => ({ type: 'keyDown', value })), ...actions,
                                ...held.map((value) => ({ type: 'keyUp', value }))]);
    }
}

class Mouse {
    constructor(page) { this.m_page = page; }
    async click(x, y, { button = 'left' } = {}) {
        const b = { left: 0, middle: 1, right: 2 }[button];
        await this.m_page.pointer([
            { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
            { type: 'pointerDown', button: b }, { type: 'pointerUp', button: b },
        ]);
    }
    async move(x, y) {
        await this.m_page.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }]);
    }
}

class WebDriverPage {
    constructor(base, session, hooks, display) {
        this.m_base = base;
        this.m_session = session;
        this.m_hooks = hooks;
        this.m_display = display;
        this.m_listeners = new Map();
        // The frame WebDriver's commands go to now, shared with the page's frames: null for the
        // page itself.
        this.m_context = { frame: null };
        this.m_frame = null;
        this.keyboard = new Keyboard(this);
        this.mouse = new Mouse(this);
    }

    // The commands of this page (or frame) go to its own browsing context.
    async command(method, path, body) {
        if (this.m_context.frame !== this.m_frame) {
            await this.send('POST', '/frame', { id: null });
            this.m_context.frame = null;
            if (this.m_frame) {
                await this.send('POST', '/frame', { id: this.m_frame.reference });
                this.m_context.frame = this.m_frame;
            }
        }
        return this.send(method, path, body);
    }
    async send(method, path, body) {
        const response = await fetch(`${this.m_base}/session/${this.m_session}${path}`, {
            method,
            headers: { 'content-type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const { value } = await response.json();
        if (value && value.error) {
            const error = new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
            error.webdriver = value.error;
            throw error;
        }
        return value;
    }

    on(event, handler) {
        if (!this.m_listeners.has(event)) this.m_listeners.set(event, new Set());
        this.m_listeners.get(event).add(handler);
        return this;
    }
    off(event, handler) { this.m_listeners.get(event)?.delete(handler); return this; }
    once(event, handler) {
        const wrapped = (...args) => { this.off(event, wrapped); return handler(...args); };
        return this.on(event, wrapped);
    }

    async goto(url) {
        await this.m_hooks.beforeLeave(this);
        await this.command('POST', '/url', { url });
        // A navigation leaves every frame of the page before.
        this.m_context.frame = null;
        await this.m_hooks.afterLoad(this);
    }
    // As puppeteer's, but run once each page has loaded rather than before its scripts: enough
    // for what only adds to the page or wraps what the page calls later.
    async evaluateOnNewDocument(fn) {
        this.m_hooks.afterLoads.push(fn);
    }
    // The page's own window in front, and WebDriver's commands sent to it.
    async bringToFront() {
        await this.command('POST', '/window', { handle: this.m_window });
    }
    // The window minimised: the page is hidden, as behind another window. WebKitGTK's
    // MiniBrowser opens a new window or tab beside the page without hiding it.
    async minimize() {
        this.m_rect = await this.command('GET', '/window/rect');
        await this.command('POST', '/window/minimize', {});
    }
    // The window restored to the size it had.
    async restore() {
        const { x, y, width, height } = this.m_rect;
        await this.command('POST', '/window/rect', { x, y, width, height });
    }
    async reload() {
        await this.m_hooks.beforeLeave(this);
        await this.command('POST', '/refresh', {});
        await this.m_hooks.afterLoad(this);
    }
    url() { return this.command('GET', '/url'); }

    // As puppeteer's: a function with its arguments, or an expression.
    evaluate(fn, ...args) {
        return this.run(typeof fn === 'function' ? fn.toString() : `() => (${fn})`, args);
    }
    async run(source, args) {
        const result = await this.command('POST', '/execute/async', { script: evaluation(source), args: [args] });
        if (result.error !== undefined) throw new Error(`in the page: ${result.error}`);
        return result.value;
    }

    $eval(selector, fn, ...args) {
        return this.run(`(selector, ...args) => {
            const element = document.querySelector(selector);
            if (!element) throw new Error('no element matches ' + selector);
            return (${fn})(element, ...args);
        }`, [selector, ...args]);
    }
    $$eval(selector, fn, ...args) {
        return this.run(`(selector, ...args) => (${fn})([...document.querySelectorAll(selector)], ...args)`,
                        [selector, ...args]);
    }
    async $(selector) {
        const found = await this.evaluate((s) => document.querySelector(s) !== null, selector);
        return found ? { selector } : null;
    }

    // Waits in the page, one script for the whole wait; a page that goes away meanwhile (a
    // reload) is waited on again in the page that follows, as puppeteer does.
    async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}, ...args) {
        const deadline = Date.now() + timeout;
        for (;;) {
            try {
                return await this.waitInPage(fn, { timeout: Math.max(0, deadline - Date.now()), polling }, args);
            } catch (error) {
                if (!/unload|no such frame/.test(String(error.message)) || Date.now() > deadline) throw error;
                await new Promise((resolve) => setTimeout(resolve, polling));
            }
        }
    }
    async waitInPage(fn, { timeout, polling }, args) {
        const source = typeof fn === 'function' ? fn.toString() : `() => (${fn})`;
        return this.run(`(timeout, polling, args) => new Promise((resolve, reject) => {
            const f = (${source});
            const started = performance.now();
            const look = async () => {
                let value;
                try { value = await f(...args); } catch (error) { reject(error); return; }
                if (value) resolve(value);
                else if (performance.now() - started > timeout) reject(new Error('waited ' + timeout + ' ms'));
                else setTimeout(look, polling);
            };
            look();
        })`, [timeout, polling, args]);
    }
    async waitForSelector(selector, { timeout = 30000 } = {}) {
        await this.waitForFunction((s) => document.querySelector(s) !== null, { timeout }, selector);
        return { selector, contentFrame: () => this.frame(selector) };
    }

    // The frame of the iframe element that `selector` finds, as a page of its own whose
    // commands go to that frame; the keyboard and the mouse stay the page's.
    async frame(selector) {
        // By its index among the page's frames: WebKitWebDriver takes no element for a frame.
        const index = await this.$eval(selector, (element) =>
            Array.prototype.indexOf.call(window.frames, element.contentWindow));
        if (index < 0) throw new Error(`${selector} is no frame of the page`);
        const frame = Object.create(this);
        frame.m_frame = { reference: index };
        return frame;
    }

    async focus(selector) {
        await this.$eval(selector, (e) => e.focus());
    }
    async element(selector) {
        const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
        return Object.values(found)[0];
    }
    async click(selector) {
        await this.command('POST', `/element/${await this.element(selector)}/click`, {});
    }

    // A key WebDriver has no code for, pressed on the browser's X server (lib/xkeys.mjs).
    async pressOnX(keys, key) {
        await pressOnX(this, { display: this.m_display, windowClass: 'MiniBrowser' }, keys, key);
    }

    async keys(actions) {
        await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }
    async pointer(actions) {
        await this.command('POST', '/actions', {
            actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
        });
    }

    // The viewport as PNG, or the clip of it (CSS pixels of the page, scrolled into view).
    async screenshot({ clip, path } = {}) {
        let png;
        if (clip) {
            const ratio = await this.evaluate((c) => {
                scrollTo(c.x, c.y);
                return devicePixelRatio;
            }, clip);
            const scroll = await this.evaluate(() => [scrollX, scrollY]);
            const shot = readPng(Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
            const x0 = Math.round((clip.x - scroll[0]) * ratio);
            const y0 = Math.round((clip.y - scroll[1]) * ratio);
            const width = Math.round(clip.width * ratio);
            const height = Math.round(clip.height * ratio);
            if (x0 < 0 || y0 < 0 || x0 + width > shot.width || y0 + height > shot.height)
                throw new Error('the clip lies beyond the window');
            const rgb = Buffer.alloc(width * height * 3);
            for (let y = 0; y < height; ++y)
                shot.rgb.copy(rgb, y * width * 3, ((y0 + y) * shot.width + x0) * 3, ((y0 + y) * shot.width + x0 + width) * 3);
            png = writePng({ width, height, rgb });
        } else {
            png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
        }
        if (path) await writeFile(path, png);
        return png;
    }

    // The CSS viewport of this size: the window is set, then corrected by what its frame takes.
    // GTK may give the page its new size only after the driver has answered, later on a busy
    // machine: each step waits until the page has it.
    async setViewport({ width, height }) {
        const innerSize = () => this.evaluate(() => [window.innerWidth, window.innerHeight]);
        let inner = await innerSize();
        for (let i = 0; i < 3; ++i) {
            if (inner[0] === width && inner[1] === height) return;
            const rect = await this.command('GET', '/window/rect');
            const target = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
            await this.command('POST', '/window/rect', target);
            const before = inner;
            for (let polls = 0; polls < 40; ++polls) {
                inner = await innerSize();
                if (inner[0] !== before[0] || inner[1] !== before[1]) break;
                if (target.width === rect.width && target.height === rect.height) break;
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
        }
        if (inner[0] === width && inner[1] === height) return;
        throw new Error(`the viewport stays ${inner.join('x')}, not ${width}x${height}`);
    }

    // How many elements WebKit's accessibility tree names `name`: the driver tells the name and
    // role of each element it is asked of, and fails for one that is not in the tree. It names
    // elements hidden from assistive technology too (aria-hidden, inert), and an element of no
    // role is not met under its name: neither is counted.
    async elementsNamed(name) {
        const found = await this.command('POST', '/elements', { using: 'css selector', value: 'body *' });
        let count = 0;
        for (const reference of found) {
            const element = Object.values(reference)[0];
            const label = await this.command('GET', `/element/${element}/computedlabel`).catch(() => null);
            if (label !== name) continue;
            const role = await this.command('GET', `/element/${element}/computedrole`).catch(() => null);
            if (!role || role === 'none' || role === 'presentation') continue;
            const hidden = await this.command('POST', '/execute/sync', {
                script: 'return arguments[0].closest(\'[aria-hidden="true"], [inert]\') !== null;',
                args: [reference],
            });
            if (!hidden) ++count;
        }
        return count;
    }

    createCDPSession() {
        throw new Error('WebKit has no DevTools protocol');
    }
}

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
