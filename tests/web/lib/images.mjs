// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tool's pictures and the browser's screenshots as plain RGB rows.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

// Runs konchoida-render with these arguments and returns what it wrote to `name`; with
// `animate`, the growth as an animation.
export function render(args, name, { animate = false } = {}) {
    const renderTool = process.env.KONCHOIDA_RENDER;
    const dir = mkdtempSync(join(tmpdir(), 'konchoida-render-'));
    try {
        const out = join(dir, name);
        const output = animate ? ['--animate', out] : ['-o', out];
        execFileSync(renderTool, ['-q', ...output, ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
        return readFileSync(out);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// A binary PPM (P6, maxval 255) as { width, height, rgb }.
export function readPpm(bytes) {
    const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) throw new Error('not a binary PPM');
    const width = Number(header[1]);
    const height = Number(header[2]);
    return { width, height, rgb: bytes.subarray(header[0].length, header[0].length + width * height * 3) };
}

// An 8-bit RGB or RGBA PNG, not interlaced (what Chromium's screenshots are), as RGB rows.
export function readPng(bytes) {
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < bytes.length) {
        const length = bytes.readUInt32BE(offset);
        const type = bytes.toString('latin1', offset + 4, offset + 8);
        const body = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const colourType = body[9];
            if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
                throw new Error('unexpected PNG layout');
            channels = colourType === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
            let predictor = 0;
            switch (filter) {
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            case 3: predictor = (left + up) >> 1; break;
            case 4: {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                break;
            }
            }
            pixels[y * stride + x] = (line[x] + predictor) & 0xff;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0, j = 0; j < rgb.length; i += channels, j += 3) {
        rgb[j] = pixels[i]; rgb[j + 1] = pixels[i + 1]; rgb[j + 2] = pixels[i + 2];
    }
    return { width, height, rgb };
}

// How many pixels differ between two RGB pictures of one size.
export function differingPixels(a, b) {
    if (a.length !== b.length) return Infinity;
    let count = 0;
    for (let i = 0; i < a.length; i += 3)
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
    return count;
}
