// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The long downloads off the page's thread: a core of its own replays the session and encodes
// it (the growth as a GIF, the picture as an SVG or a PDF), telling its progress now and then.
// The GIF's frames come from the page's log of what it drew, where it sends one.

import { loadCore } from './core.js';

const kExports = {
    gif: (core, script, progress, log) => core.exportGif(script, progress, false, log),
    'gif-construction': (core, script, progress) => core.exportGif(script, progress, true),
    svg: (core, script, progress) => core.exportSvgScript(script, progress),
    pdf: (core, script, progress) => core.exportPdfScript(script, progress),
};

self.onmessage = async ({ data }) => {
    try {
        // The page's density, so that the animation ends on the page's picture.
        const core = await loadCore({}, data.density || 96);
        let told = -1;
        const bytes = kExports[data.kind](core, data.script, (done) => {
            // A figure every per cent is plenty for a progress bar.
            const percent = Math.floor(done * 100);
            if (percent !== told) {
                told = percent;
                self.postMessage({ progress: done });
            }
            // Go on: the page cancels by ending the Worker.
            return true;
        }, data.log);
        // exportGif's bytes are a copy of their own already: handed over, not copied again.
        self.postMessage({ bytes }, [bytes.buffer]);
    } catch (error) {
        self.postMessage({ error: String(error.message || error) });
    }
};
