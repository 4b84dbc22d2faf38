// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's module, loaded from the built site as the page loads it, driven as the page drives
// it, its picture held byte for byte against the native konchoida-render's for the same
// entries. KONCHOIDA_SITE and KONCHOIDA_RENDER come from the test's registration.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const site = process.env.KONCHOIDA_SITE;
const render = process.env.KONCHOIDA_RENDER;
const source = process.env.KONCHOIDA_SOURCE;
assert.ok(site && existsSync(`${site}/core.js`), `no built site at ${site}: make web`);
assert.ok(render && existsSync(render), `no native konchoida-render at ${render}`);

// The module is built for browsers and node alike; as an ES module under node it still looks
// for CommonJS's require and __dirname, which an ES module scope lacks.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = site;
const { loadCore } = await import(pathToFileURL(`${site}/core.js`).href);
// The status of a log that is not the script's, as webapi.h names it.
const KC_LOG_REFUSED_CODE = Number(readFileSync(`${source}/web/webapi.h`, 'utf8')
    .match(/KC_LOG_REFUSED = (-?\d+)/)[1]);

// The tool's picture as RGBA, from its PPM (P6, maxval 255).
function toolPicture(args) {
    const ppm = execFileSync(render, ['--format', 'ppm', '-o', '-', '--', ...args],
                             { maxBuffer: 1 << 24 });
    const header = ppm.subarray(0, 20).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    assert.ok(header, 'a binary PPM');
    const [width, height] = [Number(header[1]), Number(header[2])];
    const rgb = ppm.subarray(header[0].length);
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
        rgba.set(rgb.subarray(i * 3, i * 3 + 3), i * 4);
        rgba[i * 4 + 3] = 255;
    }
    return { width, height, rgba };
}

// The page's way: the first graph typed whole, each further one after "Přidat další graf",
// each traced to its end by the timer; the picture from the dirty areas the page paints.
function pagePicture(core, graphs) {
    const screen = new Uint8Array(core.width * core.height * 4).fill(255);
    const paint = () => {
        const r = core.dirtyRect();
        if (!r) return;
        const pixels = core.pixels();
        for (let y = r.y; y < r.y + r.height; ++y) {
            const row = (y * core.width + r.x) * 4;
            screen.set(pixels.subarray(row, row + r.width * 4), row);
        }
    };
    graphs.forEach((graph, i) => {
        if (i > 0) {
            assert.deepEqual(core.addGraph(), { message: null, error: null });
            assert.equal(core.focusField(), 1);
            paint();
        }
        const fields = i === 0 ? graph : [null, ...graph.slice(1)];
        fields.forEach((text, field) => { if (text !== null) core.setFieldText(field, text); });
        assert.deepEqual(core.pressOk(), { message: null, error: null });
        paint();
        let ticks = 0;
        while (core.timerRuns()) {
            assert.equal(core.tick().error, null);
            paint();
            ++ticks;
        }
        assert.ok(ticks > 0);
    });
    return screen;
}

const cases = [
    { name: 'recommended', graphs: [['1000', '1000', '50']] },
    { name: 'negative a', graphs: [['1000', '-1000', '50']] },
    { name: 'negative b', graphs: [['100', '500', '-20']] },
    { name: 'a of zero', graphs: [['20', '0', '1']] },
    { name: 'bound not whole', graphs: [['2.3', '1000', '50']] },
    { name: 'off the picture in part', graphs: [['3000', '100000', '3']] },
    { name: 'three graphs', graphs: [['1000', '1000', '50'], ['', '-1000', '50'], ['', '$200', '-80']] },
];

for (const c of cases) {
    test(`the picture equals the tool's: ${c.name}`, async () => {
        const core = await loadCore();
        try {
            const args = [c.graphs[0][0], ...c.graphs.flatMap((g) => g.slice(1))];
            const tool = toolPicture(args);
            assert.equal(tool.width, core.width);
            assert.equal(tool.height, core.height);
            const page = pagePicture(core, c.graphs);
            const direct = core.pixels();
            let differing = 0;
            for (let i = 0; i < page.length; ++i) if (page[i] !== tool.rgba[i]) ++differing;
            assert.equal(differing, 0, 'bytes differing from the tool picture');
            assert.ok(Buffer.from(direct).equals(Buffer.from(page)),
                      'the painted dirty areas add up to the whole picture');
        } finally {
            core.dispose();
        }
    });
}

// The tool's file for these entries, as bytes.
function toolFile(options, graphs) {
    const dir = mkdtempSync(`${tmpdir()}/konchoida-web-`);
    try {
        const args = [graphs[0][0], ...graphs.flatMap((g) => g.slice(1))];
        execFileSync(render, ['-q', ...options(`${dir}/out`), '--', ...args]);
        return readFileSync(`${dir}/out`);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// At a density other than 96 the files state it (density_export_test reads the tool's back);
// the page's, made at the screen's density, must be the tool's at --density byte for byte.
const exports = [
    { name: 'one graph', graphs: [['100', '1000', '50']], density: 96 },
    { name: 'two graphs', graphs: [['50', '1000', '50'], ['', '-1000', '50']], density: 96 },
    { name: 'one graph at 144 dpi', graphs: [['100', '1000', '50']], density: 144 },
    { name: 'two graphs at 192 dpi', graphs: [['50', '1000', '50'], ['', '-1000', '50']], density: 192 },
];

for (const c of exports) {
    test(`the PNG, the SVG, the PDF and the GIF equal the tool's byte for byte: ${c.name}`, async () => {
        const core = await loadCore({}, c.density);
        // The animation's own core, as in the page's worker, made for the page's density.
        const worker = await loadCore({}, c.density);
        const density = ['--density', String(c.density)];
        try {
            pagePicture(core, c.graphs);
            const png = core.exportPng();
            assert.ok(Buffer.from(png).equals(toolFile((out) => [...density, '--format', 'png', '-o', out],
                                                       c.graphs)), 'PNG');
            // Its pHYs chunk: pixels a metre, the nearest whole number, both ways, per metre.
            const phys = Buffer.from(png).indexOf('pHYs') + 4;
            assert.ok(phys > 4, 'a pHYs chunk');
            const perMetre = Math.round(c.density / 0.0254);
            assert.deepEqual([Buffer.from(png).readUInt32BE(phys), Buffer.from(png).readUInt32BE(phys + 4),
                              png[phys + 8]], [perMetre, perMetre, 1], 'the PNG states the density');
            const svg = core.exportSvg();
            assert.ok(Buffer.from(svg).equals(toolFile((out) => [...density, '--format', 'svg', '-o', out],
                                                       c.graphs)), 'SVG');
            const pdf = core.exportPdf();
            assert.ok(Buffer.from(pdf).equals(toolFile((out) => [...density, '--format', 'pdf', '-o', out],
                                                       c.graphs)), 'PDF');
            const fractions = [];
            const gif = worker.exportGif(core.sessionScript(), (f) => { fractions.push(f); });
            assert.ok(Buffer.from(gif).equals(toolFile((out) => [...density, '--animate', out, '--format', 'gif'],
                                                       c.graphs)), 'GIF');
            assert.ok(fractions.length > 0 && fractions.at(-1) === 1, 'progress up to the end');
            // Drawn again from the log the page's core kept: the same bytes, nothing traced again.
            const log = core.drawLog();
            assert.ok(log && log.length > 0, 'the page keeps a log of what it drew');
            assert.ok(Buffer.from(worker.exportGif(core.sessionScript(), () => true, false, log))
                .equals(Buffer.from(gif)), 'GIF from the log');
            assert.throws(() => worker.exportGif(core.sessionScript(), () => false),
                          'the progress callback cancels');
            assert.throws(() => worker.exportGif('not a script', () => {}));
            // The vector files as the page's worker makes them, from the session's script.
            for (const [name, make, bytes] of [['SVG', 'exportSvgScript', svg], ['PDF', 'exportPdfScript', pdf]]) {
                const told = [];
                const made = worker[make](core.sessionScript(), (f) => { told.push(f); });
                assert.ok(Buffer.from(made).equals(Buffer.from(bytes)), `${name} in the worker`);
                assert.ok(told.length > 1 && told.at(-1) === 1 &&
                          told.every((f, i) => i === 0 || f > told[i - 1]), `${name} progress: ${told}`);
                assert.throws(() => worker[make](core.sessionScript(), () => false), `${name} cancelled`);
                assert.throws(() => worker[make]('not a script', () => {}), `${name} of no script`);
            }
        } finally {
            core.dispose();
            worker.dispose();
        }
    });
}

test('the module tells the page what to show, in the core\'s words', async () => {
    const core = await loadCore();
    try {
        assert.equal(core.pictureVisible(), false);
        core.setFieldText(0, 'abc');
        const rejected = core.pressOk();
        assert.equal(rejected.message,
                     't musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.');
        assert.equal(rejected.error, null);
        assert.equal(core.fieldText(0), 'abc');

        core.setFieldText(0, '1e5120');
        core.setFieldText(1, '1000');
        core.setFieldText(2, '50');
        assert.deepEqual(core.pressOk(), { message: null, error: null });
        assert.equal(core.pictureVisible(), true);
        assert.deepEqual(core.tick(), { error: 'Invalid floating point operation.', timerRuns: false },
                         'the tick tells that the timer stops');
        assert.equal(core.timerRuns(), false, 'one report per failing state');

        core.setFieldText(0, '1');
        core.pressOk();
        assert.deepEqual(core.tick(), { error: null, timerRuns: true });
        assert.deepEqual(core.ticks(100), { ran: 1, error: null, timerRuns: false });
        // The curve that failed at once is one of the picture's, stopped, as the window says.
        assert.deepEqual(core.takeChanges(), [
            { withdraws: false, announcement: 'Kreslení křivky a = 1000, b = 50, t od minus ' +
                                              'nekonečno do nekonečno se zastavilo.' },
            { withdraws: false, announcement: 'Kreslí se křivka a = 1000, b = 50, t od -1 do 1.' },
            { withdraws: false, announcement: 'Křivka a = 1000, b = 50, t od -1 do 1 je dokončena.' },
        ]);
        assert.deepEqual(core.takeChanges(), [], 'taken once');
        assert.equal(core.pictureDescription(),
                     'Nakreslené křivky: a = 1000, b = 50, t od minus nekonečno do nekonečno, ' +
                     'nedokončena; a = 1000, b = 50, t od -1 do 1, dokončena.');
        assert.equal(core.pictureName, 'Obrázek konchoidy');
        assert.equal(core.announcementsKept, 4);
        assert.match(core.sessionScript(), /^konchoida-session 1\n/);

        assert.deepEqual(core.newInput(), { message: null, error: null });
        assert.equal(core.focusField(), 0);
        assert.equal(core.focusField(), null);
        assert.equal(core.pictureVisible(), false);
        assert.deepEqual([0, 1, 2].map((i) => core.fieldText(i)), ['', '', '']);
        assert.deepEqual(core.takeChanges(), [{ withdraws: true, announcement: null }]);
        assert.equal(core.pictureDescription(), 'Zatím není nakreslena žádná křivka.');
    } finally {
        core.dispose();
    }
});

test('the module names its release, the one core.js was built with', async () => {
    const core = await loadCore();
    try {
        assert.match(core.release, /^\d+\.\d+/);
        assert.equal(core.release, core.expectedRelease);
    } finally {
        core.dispose();
    }
});

// A log drawn along another script is refused by name, with nothing made; core.js then makes
// the GIF from the script alone, the same bytes.
test('a log that is not the script\'s is refused and the GIF made from the script', async () => {
    const [core, other, worker] = [await loadCore(), await loadCore(), await loadCore()];
    const m = worker.module;
    const ptrs = [];
    const inModule = (bytes) => {
        const ptr = m._malloc(bytes.length);
        m.HEAPU8.set(bytes, ptr);
        ptrs.push(ptr);
        return ptr;
    };
    try {
        for (const [page, b] of [[core, '50'], [other, '49']]) {
            ['1000', '1000', b].forEach((v, i) => page.setFieldText(i, v));
            page.pressOk();
            page.ticks(3000);
        }
        const script = core.sessionScript();
        const foreign = other.drawLog();
        const text = inModule(Buffer.from(`${script}\0`, 'utf8'));
        const h = m._kc_new();
        try {
            assert.equal(m._kc_export_gif_log(h, text, inModule(foreign), foreign.length), KC_LOG_REFUSED_CODE);
            const own = core.drawLog();
            assert.ok(m._kc_export_gif_log(h, text, inModule(own), own.length) > 0, 'its own log is taken');
            assert.equal(m._kc_export_gif_log(h, text, inModule(own), own.length - 1), KC_LOG_REFUSED_CODE,
                         'a log cut short');
        } finally {
            m._kc_delete(h);
        }
        assert.ok(Buffer.from(worker.exportGif(script, () => true, false, foreign))
            .equals(Buffer.from(worker.exportGif(script, () => true))), 'the script\'s GIF all the same');
    } finally {
        ptrs.forEach((ptr) => m._free(ptr));
        [core, other, worker].forEach((c) => c.dispose());
    }
});

// A pointer that is not a live session is refused without being read: each call answers as
// refused (-2, or null for a pointer), whatever memory lies behind it.
// The header's functions that take a session: `int` ones answer KC_REFUSED, pointer ones null.
const sessionFunctions = [...readFileSync(`${source}/web/webapi.h`, 'utf8')
    .matchAll(/^KC_API (.+?)(kc_\w+)\(kc_session \*session[,)]/gm)]
    .filter(([, , fn]) => fn !== 'kc_delete')
    .map(([, type, fn]) => ({ fn, returnsPointer: type.includes('*') }));

test('the C API refuses a freed, deleted twice or foreign session', async () => {
    assert.ok(sessionFunctions.length > 25, 'the header is read');
    const core = await loadCore();
    const m = core.module;
    const freed = m._kc_new();
    m._kc_delete(freed);
    const garbage = m._malloc(4096);
    m.HEAPU8.fill(0xA5, garbage, garbage + 4096);
    const refused = -2;
    try {
        for (const [name, h] of [['freed', freed], ['null', 0], ['garbage', garbage],
                                 ['unaligned', 3], ['past the memory', 0x7FFFFFF0]]) {
            // Every function of the header that takes a session, with harmless other arguments.
            for (const { fn, returnsPointer } of sessionFunctions) {
                const got = m[`_${fn}`](h, 0, 0);
                assert.equal(got, returnsPointer ? 0 : refused, `${fn}, ${name}`);
            }
            m._kc_delete(h); // a second delete, or one of a foreign pointer, does nothing
        }
        assert.equal(m._kc_command(m._kc_new(), 7), refused, 'no such command');
        // The live session is untouched by all that.
        assert.equal(core.width, m._kc_width(m._kc_new()));
        core.setFieldText(0, '10');
        core.setFieldText(1, '1000');
        core.setFieldText(2, '50');
        assert.deepEqual(core.pressOk(), { message: null, error: null });
        assert.equal(core.setFieldText(3, 'x'), null, 'a field out of range is refused quietly');
    } finally {
        m._free(garbage);
        core.dispose();
    }
});

// The module's memory is bounded: a field text it cannot hold is the error report of the lack
// of memory, as in the window, and the session goes on.
test('a field text the module cannot hold is reported, not thrown', async () => {
    const core = await loadCore();
    try {
        // 750 MB of UTF-8 in 250 M characters: the page's copy and the core's together pass
        // what the module's memory may grow to.
        const huge = '€'.repeat(250_000_000);
        assert.equal(core.setFieldText(0, huge), 'std::bad_alloc.');
        assert.equal(core.setFieldText(0, '10'), null);
        core.setFieldText(1, '1000');
        core.setFieldText(2, '50');
        assert.deepEqual(core.pressOk(), { message: null, error: null });
        assert.equal(core.tick().error, null);
    } finally {
        core.dispose();
    }
});

// A progress callback that throws ends the export as a cancel does, inside the module, and the
// page gets what it threw; the encoder's memory is freed, so the next export runs as before.
test('a throwing progress callback stops the export and leaks nothing', async () => {
    const core = await loadCore();
    const worker = await loadCore();
    try {
        pagePicture(core, [['200', '1000', '50']]);
        const script = core.sessionScript();
        const whole = worker.exportGif(script, () => true);
        const heap = () => worker.module.HEAPU8.length;
        const thrown = new Error('the page went away');
        for (let i = 0; i < 3; ++i)
            assert.throws(() => worker.exportGif(script, () => { throw thrown; }), (e) => e === thrown);
        const grownTo = heap();
        for (let i = 0; i < 20; ++i)
            assert.throws(() => worker.exportGif(script, () => { throw thrown; }), (e) => e === thrown);
        assert.equal(heap(), grownTo, 'the module\'s memory does not grow with each throw');
        assert.ok(Buffer.from(worker.exportGif(script, () => true)).equals(Buffer.from(whole)));
    } finally {
        core.dispose();
        worker.dispose();
    }
});
