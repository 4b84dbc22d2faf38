// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A small client of W3C WebDriver for WebKit (Debian's WebKitWebDriver): the driver started on
// a free port, and the commands of a session, sent to the page or to one of its frames, with a
// page's script run asynchronously and its value or error handed back. The page that the tests
// drive over it is lib/webdriverpage.mjs; WebKit is started in lib/launch.mjs.

import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

const freePort = () => new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
    });
});

// The driver on a port that was free a moment ago. Another program may take it in between:
// then the driver cannot listen and ends, and another port is taken; that is the port's
// choosing, not the test's.
export async function startDriver(env) {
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

// The W3C WebDriver session of one browser window, and the browsing context its commands go to.
export class WebDriverClient {
    constructor(base, session) {
        this.m_base = base;
        this.m_session = session;
        // The frame WebDriver's commands go to now, shared with the page's frames: null for the
        // page itself.
        this.m_context = { frame: null };
        this.m_frame = null;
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

    async run(source, args) {
        const result = await this.command('POST', '/execute/async', { script: evaluation(source), args: [args] });
        if (result.error !== undefined) throw new Error(`in the page: ${result.error}`);
        return result.value;
    }

    async element(selector) {
        const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
        return Object.values(found)[0];
    }

    async keys(actions) {
        await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }
    async pointer(actions) {
        await this.command('POST', '/actions', {
            actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
        });
    }
}
