// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key a keyboard event names, the same in every browser. WebKitGTK names Shift+Tab's key
// "Unidentified" (GTK turns it into ISO_Left_Tab), though its code stays "Tab": read as Tab,
// it keeps the focus going round the controls backwards instead of out of the page.
export function keyOf(event) {
    if (event.key === 'Unidentified' && event.code === 'Tab') return 'Tab';
    return event.key;
}
