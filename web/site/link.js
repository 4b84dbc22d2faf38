// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A link that opens the page with the three fields filled: ?t=…&a=…&b=…, as a teacher hands it
// out. The values are texts the user could have typed; they go into the fields as text and
// nothing else, and the user still presses OK.

const kNames = ['t', 'a', 'b'];

// The field texts a link carries, field by field; null where it names none.
export function valuesOfLink(search) {
    const parameters = new URLSearchParams(search);
    return kNames.map((name) => parameters.get(name));
}

// The link to this page that fills the fields with these texts.
export function linkForValues(pageUrl, values) {
    const url = new URL(pageUrl);
    url.search = '';
    url.hash = '';
    kNames.forEach((name, i) => url.searchParams.set(name, values[i]));
    return url.href;
}

// Puts a text on the clipboard: through the Clipboard API, or where that is refused (a frame
// that was not allowed it), through a copy from a selected text. Resolves to whether it went.
export async function copyText(document, text) {
    // A frame's document says whether it may use the Clipboard API; asking where it may not
    // only adds a complaint to the console.
    const policy = document.permissionsPolicy || document.featurePolicy;
    const allowed = !policy || policy.allowsFeature('clipboard-write');
    try {
        if (!allowed || !navigator.clipboard) throw new Error('no Clipboard API here');
        await navigator.clipboard.writeText(text);
        return true;
    } catch {
        const before = document.activeElement;
        const holder = document.createElement('textarea');
        holder.value = text;
        holder.setAttribute('readonly', '');
        holder.className = 'visually-hidden';
        document.body.append(holder);
        holder.select();
        let copied = false;
        try {
            copied = document.execCommand('copy');
        } catch {
            copied = false;
        }
        holder.remove();
        if (before && before.isConnected) before.focus({ preventScroll: true });
        return copied;
    }
}
