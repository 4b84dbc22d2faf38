// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The site offline: installing caches every file of it; a request goes to the network first,
// so that a new version shows at once, and to the cache when there is no network.

const kCache = 'konchoida-site-v1';
const kSite = [
    './', 'index.html', 'style.css', 'manifest.webmanifest',
    'main.js', 'form.js', 'texts.js', 'windowtexts.js', 'boxes.js', 'picture.js', 'picturemenu.js',
    'screenreader.js', 'exporter.js', 'export-worker.js', 'fit.js', 'link.js', 'core.js',
    'konchoida-core.js', 'icons/konchoida.svg', 'icons/konchoida-128.png',
    'icons/konchoida-256.png', 'icons/konchoida-512.png', 'icons/konchoida-maskable-512.png',
];

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(kCache);
        await cache.addAll(kSite);
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name !== kCache) await caches.delete(name);
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(kCache);
        try {
            const response = await fetch(request);
            if (response.ok) await cache.put(request, response.clone());
            return response;
        } catch (error) {
            const cached = await cache.match(request, { ignoreSearch: true });
            if (cached) return cached;
            throw error;
        }
    })());
});
