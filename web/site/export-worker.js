// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The long downloads off the page's thread: a core of its own replays the session and encodes
// it (the growth as a GIF, the picture as an SVG or a PDF), telling its progress now and then.
// The GIF's frames come from the page's log of what it drew, where it sends one.
//
// The browser may hand a page of one release this file and its core of another (a newer release
// took over the site while the page ran): the page names its release, and this worker does
// nothing for a page of another, since its core could misread the page's script or log. It
// answers { refused: its own release } instead, which every release must keep answering.

import { loadCore, release } from './core.js';

const kExports = {
    gif: (core, script, progress, log) => core.exportGif(script, progress, false, log),
    'gif-construction': (core, script, progress) => core.exportGif(script, progress, true),
    svg: (core, script, progress) => core.exportSvgScript(script, progress),
    pdf: (core, script, progress) => core.exportPdfScript(script, progress),
};

self.onmessage = async ({ data }) => {
    if (data.release !== release) {
        self.postMessage({ refused: release });
        return;
    }
    try {
        // The page's density, so that the animation ends on the page's picture.
        const core = await loadCore({}, data.density || 96);
        // And the module beside this core.js, of a release of its own in a mixed cache.
        if (core.release !== data.release) {
            const refused = core.release;
            core.dispose();
            self.postMessage({ refused });
            return;
        }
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
