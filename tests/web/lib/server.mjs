// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A static server for the built site on 127.0.0.1 and a port of the system's choosing, with
// the headers a static host should send (web/headers.txt, as `make web-serve` sends them): the
// page runs under its strict Content-Security-Policy in every test. It can be switched off
// (every request refused) to show what the page does offline, be given another release's
// folder, single files from elsewhere, or the headers of a careless host.

import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// web/headers.txt: "Name: value" with every file, ".ext type" for each kind of file.
function readHeaders() {
    const headers = {};
    const types = {};
    for (const raw of readFileSync(join(here, '..', '..', '..', 'web', 'headers.txt'), 'utf8').split('\n')) {
        const line = raw.trim();
        if (!line || line.startsWith('#')) continue;
        if (line.startsWith('.')) {
            const space = line.indexOf(' ');
            types[line.slice(0, space)] = line.slice(space + 1);
        } else {
            const colon = line.indexOf(':');
            headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
        }
    }
    return { headers, types };
}
export const siteHeaders = readHeaders();

// axe-core for the accessibility checks, served beside the site so that the strict policy
// lets the page load it as one of its own scripts.
export const kAxePath = '/konchoida-tests/axe.min.js';
const axeFile = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// `plain`: only the Content-Type, for a page of another site's (the site's policy is its own).
export async function serveSite(root, { plain = false } = {}) {
    const served = [];
    let online = true;
    let siteRoot = root;
    let extraHeaders = {};
    const overrides = new Map();
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        served.push(path);
        if (!online) {
            request.socket.destroy();
            return;
        }
        const file = path === kAxePath ? axeFile
            : overrides.get(path) || normalize(join(siteRoot, path.endsWith('/') ? path + 'index.html' : path));
        if (file !== axeFile && !overrides.has(path) && !file.startsWith(normalize(siteRoot) + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {
                ...(plain ? {} : siteHeaders.headers),
                'Content-Type': siteHeaders.types[extname(file)] || 'application/octet-stream',
                ...extraHeaders,
            });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    return {
        origin: `http://127.0.0.1:${port}`,
        served,
        setOnline(value) { online = value; },
        // Another release's folder from now on.
        setRoot(dir) { siteRoot = dir; },
        // `path` answered with this file, whatever the folder holds (null: the folder's again).
        override(path, file) {
            if (file) overrides.set(path, file);
            else overrides.delete(path);
        },
        // Headers sent on top of the site's, e.g. a careless host's long Cache-Control.
        setExtraHeaders(headers) { extraHeaders = headers; },
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}
