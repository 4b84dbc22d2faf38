// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The WebAssembly tick, timed: the page's module traces `1e6 1000 50` (two million ticks), once
// tick by tick from JavaScript as the page's timer calls it, once in batches inside the module.
// Under node: node bench/web_tick.mjs SITE; in a browser, bench/web_tick.html does the same.

export async function measureTicks(loadCore, ticks = 2000000) {
    const time = async (body) => {
        const core = await loadCore();
        core.setFieldText(0, String(ticks / 2));
        core.setFieldText(1, '1000');
        core.setFieldText(2, '50');
        core.pressOk();
        const start = performance.now();
        const ran = body(core);
        const ms = performance.now() - start;
        core.dispose();
        if (ran !== ticks) throw new Error(`ran ${ran} ticks, not ${ticks}`);
        return (ms * 1e6) / ticks;
    };
    const single = await time((core) => {
        let ran = 0;
        while (core.timerRuns()) {
            core.tick();
            ++ran;
        }
        return ran;
    });
    const batched = await time((core) => {
        let ran = 0;
        while (core.timerRuns()) ran += core.ticks(100000).ran;
        return ran;
    });
    return { single, batched };
}

if (typeof process === 'object' && import.meta.url === `file://${process.argv[1]}`) {
    const { pathToFileURL } = await import('node:url');
    const { createRequire } = await import('node:module');
    const site = process.argv[2] || 'build-web/site';
    // The module looks for CommonJS's require and __dirname under node, even as an ES module.
    globalThis.require = createRequire(import.meta.url);
    globalThis.__dirname = site;
    const { loadCore } = await import(pathToFileURL(`${site}/core.js`).href);
    const { single, batched } = await measureTicks(loadCore);
    console.log(`wasm tick (node, one call a tick): ${single.toFixed(0)} ns`);
    console.log(`wasm tick (node, in batches):      ${batched.toFixed(0)} ns`);
}
