// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// WebKit's window behind the small part of puppeteer's Page that the tests use (its keyboard,
// mouse, evaluation, waiting, frames, screenshots, viewport and accessible names), over the
// W3C WebDriver client of lib/webdriver.mjs: the same test then runs in every engine.
// WebDriver sees no request, console message or page error; the library collects those in the
// page itself (see lib/launch.mjs).

import { writeFile } from 'node:fs/promises';
import { deflateSync } from 'node:zlib';
import { readPng } from './images.mjs';
import { WebDriverClient } from './webdriver.mjs';
import { kXKeys, pressOnX } from './xkeys.mjs';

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

export class WebDriverPage extends WebDriverClient {
    constructor(base, session, hooks, display) {
        super(base, session);
        this.m_hooks = hooks;
        this.m_display = display;
        this.m_listeners = new Map();
        this.keyboard = new Keyboard(this);
        this.mouse = new Mouse(this);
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
    async click(selector) {
        await this.command('POST', `/element/${await this.element(selector)}/click`, {});
    }

    // A key WebDriver has no code for, pressed on the browser's X server (lib/xkeys.mjs).
    async pressOnX(keys, key) {
        await pressOnX(this, { display: this.m_display, windowClass: 'MiniBrowser' }, keys, key);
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
