// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader hears of the picture: a description of the curves it shows, and an
// announcement in the polite live region when a curve starts, finishes or stops. The core
// follows the curves and words them, as it does for the window; this only puts the words in
// their places.

export class ScreenReaderTexts {
    // `describe(text)` sets the picture's description, `announce(text)` speaks politely and
    // `withdraw()` removes what was announced; `description` is the first one.
    constructor(describe, announce, withdraw, description) {
        this.m_describe = describe;
        this.m_announce = announce;
        this.m_withdraw = withdraw;
        this.m_description = null;
        this.describe(description);
    }

    // The core's changes since the last call; `description()` gives the picture's description
    // as they leave it, asked for only when something changed.
    changed(changes, description) {
        if (changes.length === 0) return;
        for (const change of changes) {
            if (change.withdraws) this.m_withdraw();
            else if (change.announcement) this.m_announce(change.announcement);
        }
        this.describe(description());
    }

    describe(text) {
        if (text !== this.m_description) {
            this.m_description = text;
            this.m_describe(text);
        }
    }
}
