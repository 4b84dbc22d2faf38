// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// `make web-serve` (scripts/serve-web.py) sends what web/headers.txt says a static host should:
// the same headers the browser tests' server sends, and each kind of file's Content-Type.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteHeaders } from './lib/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));

test('make web-serve: every file revalidated, its type, the policy, no frame blocking', async () => {
    const server = spawn('python3', [join(here, '..', '..', 'scripts', 'serve-web.py'), process.env.KONCHOIDA_SITE, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    try {
        let said = '';
        const origin = await new Promise((resolve, reject) => {
            server.stdout.on('data', (d) => {
                said += d;
                const found = said.match(/at (http:\/\/127\.0\.0\.1:\d+)\//);
                if (found) resolve(found[1]);
            });
            server.once('exit', () => reject(new Error(`serve-web.py ended: ${said}`)));
        });
        const rows = [
            ['the page', '/', 'text/html; charset=utf-8'],
            ['the service worker', '/sw.js', 'text/javascript; charset=utf-8'],
            ['the module', '/konchoida-core.js', 'text/javascript; charset=utf-8'],
            ['the manifest', '/manifest.webmanifest', 'application/manifest+json'],
            ['an icon', '/icons/konchoida.svg', 'image/svg+xml'],
        ];
        for (const [name, path, type] of rows) {
            const response = await fetch(origin + path);
            assert.equal(response.status, 200, name);
            assert.equal(response.headers.get('content-type'), type, name);
            for (const [header, value] of Object.entries(siteHeaders.headers))
                assert.equal(response.headers.get(header), value, `${name}: ${header}`);
            assert.equal(response.headers.get('x-frame-options'), null, `${name}: no frame blocking`);
            await response.arrayBuffer();
        }
        assert.equal(siteHeaders.types['.wasm'], 'application/wasm');
    } finally {
        server.kill();
        if (server.exitCode === null && server.signalCode === null) await once(server, 'exit');
    }
});
