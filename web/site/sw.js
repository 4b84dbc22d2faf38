// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The site offline, one release at a time. The build writes below the release's id and every
// file of it with its SHA-256: a new release is a new sw.js, which the browser fetches past
// its HTTP cache. Installing fetches each file past the HTTP cache too (cache: 'reload'),
// checks it against its hash and keeps the release in a cache of its own; any file missing or
// different and the install fails, and the release before stays whole. Pages are answered
// from the release they started with: the new one takes over only when no page of the old one
// is open, or when a page asks for it: one nobody has used yet, or one whose user chose to load
// the new release (newrelease.js).

// <the release's files>
const kRelease = 'unreleased';
const kFiles = {};

// Two builds of one version differ in their files: the cache is named by the list's digest.
const kDigest = 'none';
const kPrefix = 'konchoida-site-';
const kCache = kPrefix + kDigest;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const responses = await Promise.all(Object.entries(kFiles).map(async ([path, hash]) => {
            const response = await fetch(path, { cache: 'reload' });
            if (!response.ok) throw new Error(`${path}: ${response.status}`);
            const body = await response.clone().arrayBuffer();
            const got = hex(await crypto.subtle.digest('SHA-256', body));
            if (got !== hash) throw new Error(`${path} is not of release ${kRelease}`);
            return [path, response];
        }));
        // Only a release that came whole is kept.
        await caches.delete(kCache);
        const cache = await caches.open(kCache);
        for (const [path, response] of responses) await cache.put(path, response);
    })());
});

self.addEventListener('message', (event) => {
    if (event.data === 'konchoida-take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
        await self.clients.claim();
    })());
});

// The release's own files from its cache, whatever the network holds; anything else (there is
// nothing else the page asks for) from the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(kCache);
        const cached = request.mode === 'navigate'
            ? await cache.match('index.html')
            : await cache.match(request, { ignoreSearch: true });
        return cached || fetch(request);
    })());
});
