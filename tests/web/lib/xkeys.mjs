// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keys that an engine's driver has no code for (the context-menu key), or sends only as keys
// where a keyboard's would open a context menu (Shift+F10 in Firefox), pressed on the X server
// the browser runs on, as a keyboard presses them (xdotool's XTest), into the browser's window.

import { execFileSync } from 'node:child_process';

// The X key names of the keys pressed there.
export const kXKeys = { ContextMenu: 'Menu' };

// The value a wait in the page resolved to: puppeteer hands a handle, our WebDriver client
// the value itself.
const valueOf = async (waited) => (waited && waited.jsonValue ? waited.jsonValue() : waited);

// The frame whose document has the keyboard's focus (a page inside an <iframe> sees keys its
// embedding page does not), or the page where the driver shows no frames.
async function focusedFrame(page) {
    if (!page.frames) return page;
    for (const frame of page.frames()) {
        const focused = await frame.evaluate(() => document.hasFocus() &&
            !(document.activeElement instanceof HTMLIFrameElement)).catch(() => false);
        if (focused) return frame;
    }
    return page;
}

// Presses `keys` (xdotool's names, such as "shift+Menu") for the page's `key`, into the visible
// window of class `windowClass` on `display`, and waits until the page has had the key's
// release: xdotool returns once the events are sent, not handled. Where the key opens the
// browser's own context menu (the page left its contextmenu event alone), that menu holds the
// keyboard: it is closed with Escape, as a user closes it, once it shows.
export async function pressOnX(top, { display, windowClass }, keys, key) {
    const page = await focusedFrame(top);
    await page.evaluate(() => {
        if (window.konchoidaXKeys) return;
        const seen = { up: [], down: [], menus: [] };
        window.konchoidaXKeys = seen;
        // At the window, last: what the page's own handlers made of each.
        window.addEventListener('keydown', (e) => seen.down.push([e.key, e.defaultPrevented]));
        window.addEventListener('keyup', (e) => seen.up.push(e.key));
        window.addEventListener('contextmenu', (e) => seen.menus.push(e.defaultPrevented));
    });
    const before = await page.evaluate(() => ({
        up: window.konchoidaXKeys.up.length, down: window.konchoidaXKeys.down.length,
        menus: window.konchoidaXKeys.menus.length,
    }));
    const env = { ...process.env, DISPLAY: display };
    const windows = () => execFileSync('xdotool', ['search', '--onlyvisible', '--class', windowClass],
                                       { env }).toString().trim().split('\n');
    const [browserWindow] = windows();
    execFileSync('xdotool', ['windowfocus', '--sync', browserWindow, 'key', keys], { env });
    const down = await valueOf(await page.waitForFunction(
        (k, n) => window.konchoidaXKeys.down.slice(n).find(([d]) => d === k), { timeout: 5000 },
        key, before.down));
    const released = () => page.waitForFunction((k, n) => window.konchoidaXKeys.up.slice(n).includes(k),
                                                { timeout: 5000 }, key, before.up);
    const asksMenu = key === 'ContextMenu' || (key === 'F10' && /shift\+/i.test(keys));
    if (!asksMenu || down[1]) return released();
    // The browser turns the key the page left alone into a contextmenu event, then into its
    // menu, which may take the key's release.
    const prevented = await valueOf(await page.waitForFunction(
        (n) => window.konchoidaXKeys.menus.length > n && [window.konchoidaXKeys.menus[n]],
        { timeout: 5000 }, before.menus));
    if (prevented[0]) return released();
    const until = async (shown) => {
        for (let waited = 0; (windows().length > 1) !== shown; waited += 20) {
            if (waited > 5000) throw new Error(`the browser's own menu ${shown ? 'never showed' : 'stayed'}`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    };
    await until(true);
    execFileSync('xdotool', ['key', 'Escape'], { env });
    await until(false);
}
