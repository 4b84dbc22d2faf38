// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture menu's work: the picture as PNG, SVG or PDF and the growth as a GIF animation,
// each from the core's own encoders, downloaded; or the picture copied. The SVG, the PDF and the
// animation, which replay the whole session and can take long, are made in a Worker, with a
// progress bar and a cancel button, so the page stays responsive; the PNG is the raster as it
// stands.

import * as boxes from './boxes.js';
import * as texts from './texts.js';
import { copyText } from './link.js';

function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const kSvg = {
    title: texts.savingPicture, what: texts.pictureWhat, name: 'konchoida.svg', type: 'image/svg+xml',
};
const kPdf = {
    title: texts.savingPicture, what: texts.pictureWhat, name: 'konchoida.pdf', type: 'application/pdf',
};
const kGif = {
    title: texts.savingAnimation, what: texts.animationWhat, name: 'konchoida.gif', type: 'image/gif',
};

export class Exporter {
    // `link()` gives the link for the values typed now; the picture is made for `density`.
    // `refused(release)` is told when the Worker turns out to run another release than the
    // page's: the page cannot export until it is loaded again.
    constructor(core, link, density = 96, refused = () => {}) {
        this.m_core = core;
        this.m_link = link;
        this.m_density = density;
        this.m_refused = refused;
        this.m_worker = null;
        this.m_box = document.getElementById('exportBox');
        this.m_progress = document.getElementById('exportProgress');
        document.getElementById('exportCancel').addEventListener('click', () => this.cancel());
        // Escape cancels, as the cancel button.
        this.m_box.addEventListener('cancel', () => this.cancel());
    }

    run(action) {
        switch (action) {
        case 'png': return this.guard(texts.pictureWhat,
                                      () => download(this.m_core.exportPng(), 'konchoida.png', 'image/png'));
        case 'svg': return this.inWorker('svg', kSvg);
        case 'pdf': return this.inWorker('pdf', kPdf);
        case 'gif': return this.inWorker('gif', kGif);
        case 'gif-construction': return this.inWorker('gif-construction', kGif);
        case 'copy': return this.copy();
        case 'link': return this.copyLink();
        }
        return undefined;
    }

    guard(what, work) {
        try {
            work();
        } catch (error) {
            boxes.errorReport(texts.cannotSave(what, String(error.message || error)));
        }
    }

    async copy() {
        try {
            const png = this.m_core.exportPng();
            await navigator.clipboard.write([
                new ClipboardItem({ 'image/png': new Blob([png], { type: 'image/png' }) }),
            ]);
        } catch {
            boxes.errorReport(texts.cannotSave(texts.pictureWhat, texts.copyRefused));
        }
    }

    async copyLink() {
        if (!await copyText(document, this.m_link()))
            boxes.errorReport(texts.cannotCopy(texts.linkWhat, texts.copyRefused));
    }

    // Hands the session to a Worker that makes the file; the page meanwhile shows the progress
    // and can cancel.
    inWorker(kind, file) {
        if (this.m_worker) return;
        const script = this.m_core.sessionScript();
        // What the picture drew, so that the worker draws the growth again instead of tracing
        // it: handed over, not copied.
        const log = kind === 'gif' ? this.m_core.drawLog() : null;
        const worker = new Worker(new URL('./export-worker.js', import.meta.url), { type: 'module' });
        this.m_worker = worker;
        this.m_box.querySelector('#exportTitle').textContent = file.title;
        this.m_progress.value = 0;
        this.m_progress.removeAttribute('value'); // indeterminate until the first figure
        const before = document.activeElement;
        this.m_box.showModal();
        document.getElementById('exportCancel').focus();
        const finish = () => {
            worker.terminate();
            if (this.m_worker === worker) this.m_worker = null;
            if (this.m_box.open) this.m_box.close();
            if (before && before.isConnected && !before.disabled) before.focus();
        };
        this.m_finish = finish;
        worker.onmessage = ({ data }) => {
            // Whatever a cancelled export had sent before it ended, its bytes included, is
            // past: nothing is downloaded and no box opens for it.
            if (this.m_worker !== worker) return;
            if (data.progress !== undefined) {
                this.m_progress.value = data.progress;
            } else if (data.refused !== undefined) {
                // Another release's worker: nothing of it is downloaded.
                finish();
                this.m_refused(String(data.refused));
            } else if (data.bytes) {
                finish();
                download(data.bytes, file.name, file.type);
            } else if (data.error !== undefined) {
                finish();
                boxes.errorReport(texts.cannotSave(file.what, data.error));
            }
        };
        worker.onerror = (event) => {
            if (this.m_worker !== worker) return;
            finish();
            boxes.errorReport(texts.cannotSave(file.what, event.message || ''));
        };
        worker.postMessage({ release: this.m_core.release, kind, script, log, density: this.m_density },
                           log ? [log.buffer] : []);
    }

    // Stops an export under way; nothing is downloaded.
    cancel() {
        if (this.m_worker && this.m_finish) this.m_finish();
    }

    busy() {
        return this.m_worker !== null;
    }
}
