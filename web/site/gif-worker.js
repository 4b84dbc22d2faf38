// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The animation's encoding off the page's thread: a core of its own replays the session and
// encodes it, telling its progress now and then.

import { loadCore } from './core.js';

self.onmessage = async ({ data }) => {
    try {
        const core = await loadCore();
        let told = -1;
        const bytes = core.exportGif(data.script, (done) => {
            // A figure every per cent is plenty for a progress bar.
            const percent = Math.floor(done * 100);
            if (percent !== told) {
                told = percent;
                self.postMessage({ progress: done });
            }
            // Go on: the page cancels by ending the Worker.
            return true;
        });
        // A copy of its own: the bytes may lie in the core's memory.
        const copy = bytes.slice();
        self.postMessage({ bytes: copy }, [copy.buffer]);
    } catch (error) {
        self.postMessage({ error: String(error.message || error) });
    }
};
