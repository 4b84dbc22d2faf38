// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the WebAssembly core with the same shape, for trying the page's wiring alone
// (tests/web/run-standin.sh). It knows nothing of the real arithmetic: a rough curve, the
// three messages, and an error for an infinite upper bound. Never shipped.

const W = 545, H = 593;
const messages = [
    't musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.',
    'a musí být celé číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.',
    'b musí být nenulové číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.',
];

export async function loadCore() {
    const px = new Uint8ClampedArray(W * H * 4).fill(255);
    let dirty = null, visible = false, focus = -1, events = [];
    const fields = ['', '', ''];
    const s = { t: 0, tMax: 0, a: 0, b: 0 };
    let failed = false, lastEnd = null, curves = [];
    const mark = (l, t, r, b) => {
        dirty = dirty ? { left: Math.min(dirty.left, l), top: Math.min(dirty.top, t),
            right: Math.max(dirty.right, r), bottom: Math.max(dirty.bottom, b) } : { left: l, top: t, right: r, bottom: b };
    };
    const put = (x, y, c) => {
        if (x < 0 || y < 0 || x >= W || y >= H) return;
        px.set(c, (y * W + x) * 4); mark(x, y, x + 1, y + 1);
    };
    const line = (x0, y0, x1, y1, c) => {
        const n = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0));
        for (let i = 0; i < n; ++i) put(Math.round(x0 + (x1 - x0) * i / n), Math.round(y0 + (y1 - y0) * i / n), c);
    };
    const point = (t) => [Math.trunc((t + s.a * t / Math.hypot(s.b, t)) / 10) + 272,
        296 - Math.trunc((s.b + s.a * s.b / Math.hypot(s.b, t)) / 10)];
    const num = (text) => (/^ *[-+]?(\d+\.?\d*|\.\d*)(e[-+]?\d+)?$/i.test(text) ? Number(text.trim()) : NaN);
    const stop = () => { const c = curves.at(-1); if (c && c.progress === 'tracing') { c.progress = 'stopped'; events.push({ kind: 'stopped', announced: false, curve: { ...c } }); } };
    const command = (name) => { if (name === 'startOver') { curves = []; events.push({ kind: 'cleared', announced: false, curve: null }); } else stop(); };
    return {
        width: W, height: H,
        setFieldText(i, text) { fields[i] = text; },
        fieldText(i) { return fields[i]; },
        focusField() { const f = focus; focus = -1; return f < 0 ? null : f; },
        pressOk() {
            failed = false;
            const t = num(fields[0]);
            s.tMax = Number.isNaN(t) ? 0 : t;
            if (Number.isNaN(t)) { command('ok'); return { message: messages[0] }; }
            s.t = -s.tMax;
            if (!/^ *[-+]?\d+$/.test(fields[1])) { command('ok'); return { message: messages[1] }; }
            s.a = Number(fields[1]);
            const b = num(fields[2]);
            if (Number.isNaN(b) || b === 0) { s.b = 0; command('ok'); return { message: messages[2] }; }
            s.b = b; visible = true;
            line(0, 296, W, 296, [255, 255, 0, 255]); line(272, 0, 272, H, [255, 255, 0, 255]);
            command('ok');
            return { message: null };
        },
        newInput() { fields.fill(''); focus = 0; s.t = -s.tMax; s.tMax = 0; px.fill(255); mark(0, 0, W, H); visible = false; command('startOver'); },
        addGraph() { fields[1] = fields[2] = ''; focus = 1; s.t = -1000; s.tMax = 0; command('addGraph'); },
        tick() {
            if (!(s.tMax > 0 && s.b !== 0) || s.t >= s.tMax || failed) return { error: null };
            if (!Number.isFinite(s.t)) { failed = true; return { error: 'Invalid floating point operation.' }; }
            const [x0, y0] = point(s.t), [x1, y1] = point(s.t + 1);
            line(x0, y0, x1, y1, [0, 0, 0, 255]);
            const goesOn = lastEnd === s.t;
            s.t += 1; lastEnd = s.t;
            if (!goesOn) { stop(); curves.push({ tMax: s.tMax, a: s.a, b: s.b, progress: 'tracing' }); events.push({ kind: 'started', announced: true, curve: { ...curves.at(-1) } }); }
            if (s.t >= s.tMax) { curves.at(-1).progress = 'finished'; events.push({ kind: 'finished', announced: true, curve: { ...curves.at(-1) } }); }
            return { error: null };
        },
        timerRuns() { return this.tracing(); },
        curves() { return curves.map((c) => ({ ...c })); },
        tracing() { return s.tMax > 0 && s.b !== 0 && s.t < s.tMax && !failed; },
        pictureVisible() { return visible; },
        pixels() { return px; },
        dirtyRect() { const d = dirty; dirty = null; return d && { x: d.left, y: d.top, width: d.right - d.left, height: d.bottom - d.top }; },
        takeEvents() { const e = events; events = []; return e; },
        exportPng() { return new Uint8Array([137, 80, 78, 71]); },
        exportSvg() { return new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg"/>'); },
        sessionScript() { return ''; },
        ticks(n) { let ran = 0; while (ran < n && this.timerRuns()) { this.tick(); ++ran; } return { ran, error: null }; },
        exportGif(script, progress) {
            // Slow on purpose, for the progress bar and the cancel button.
            const end = Date.now() + 5000;
            while (Date.now() < end) progress(1 - (end - Date.now()) / 5000);
            return new Uint8Array([71, 73, 70]);
        },
    };
}
