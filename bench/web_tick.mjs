// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The WebAssembly tick, timed: the page's module traces `1e6 1000 50` (two million ticks), once
// tick by tick from JavaScript as the page's timer calls it, once in batches inside the module.
// Under node: node bench/web_tick.mjs SITE.

// Nanoseconds a tick, by the process's CPU time under node (the wall clock of a busy machine
// counts other programs' turns too), by the wall clock in a browser.
export async function measureTicks(loadCore, ticks = 2000000) {
    const now = typeof process === 'object' && process.cpuUsage
        ? () => { const u = process.cpuUsage(); return (u.user + u.system) / 1000; }
        : () => performance.now();
    const time = async (body) => {
        const core = await loadCore();
        core.setFieldText(0, String(ticks / 2));
        core.setFieldText(1, '1000');
        core.setFieldText(2, '50');
        core.pressOk();
        const start = now();
        const ran = body(core);
        const ms = now() - start;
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
    console.log(`wasm tick (node, one call a tick): ${single.toFixed(0)} ns of CPU time`);
    console.log(`wasm tick (node, in batches):      ${batched.toFixed(0)} ns of CPU time`);
}
