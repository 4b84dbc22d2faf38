// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's modal boxes: the information box, the error report and the question before
// leaving. Each is a modal <dialog>; the page behind it takes no input, while its timer goes
// on. Closing a box gives the focus back to the control that had it.

import * as texts from './texts.js';

function openModal(dialog, focusTarget) {
    const before = document.activeElement;
    return new Promise((resolve) => {
        const done = (answer) => {
            dialog.removeEventListener('close', onClose);
            resolve(answer);
            if (before && before !== document.body && before.isConnected && !before.disabled)
                before.focus({ preventScroll: true });
        };
        const onClose = () => done(dialog.returnValue);
        dialog.returnValue = '';
        dialog.addEventListener('close', onClose);
        dialog.showModal();
        focusTarget.focus();
    });
}

function okBox(iconClass, iconText, text) {
    const dialog = document.getElementById('infoBox');
    dialog.querySelector('#infoTitle').textContent = texts.applicationName;
    dialog.querySelector('#infoText').textContent = text;
    const icon = dialog.querySelector('.box-icon');
    icon.className = 'box-icon ' + iconClass;
    icon.textContent = iconText;
    const ok = dialog.querySelector('.box-ok');
    ok.onclick = () => dialog.close('ok');
    // Escape answers OK too: the dialog's own cancel closes it.
    return openModal(dialog, ok);
}

// A box captioned with the program's title, with the text and one OK button, no icon.
export function information(text) {
    return okBox('', '', text);
}

// The default error report: the stop icon and the text as the core words it.
export function errorReport(text) {
    return okBox('stop', '×', text);
}

// "Confirm" with Yes and No; Yes has the focus, Escape answers No. Resolves to true for Yes.
export async function confirm(question) {
    const dialog = document.getElementById('confirmBox');
    dialog.querySelector('#confirmTitle').textContent = texts.confirmTitle;
    dialog.querySelector('#confirmText').textContent = question;
    const yes = dialog.querySelector('#confirmYes');
    const no = dialog.querySelector('#confirmNo');
    yes.innerHTML = `<u>${texts.yesButton[0]}</u>${texts.yesButton.slice(1)}`;
    no.innerHTML = `<u>${texts.noButton[0]}</u>${texts.noButton.slice(1)}`;
    yes.onclick = () => dialog.close('yes');
    no.onclick = () => dialog.close('no');
    // The underlined letters answer without Alt as well, as in the platform's box.
    dialog.onkeydown = (event) => {
        if (event.ctrlKey || event.metaKey) return;
        const key = event.key.toLowerCase();
        if (key === texts.yesButton[0].toLowerCase()) dialog.close('yes');
        else if (key === texts.noButton[0].toLowerCase()) dialog.close('no');
    };
    return (await openModal(dialog, yes)) === 'yes';
}

// Whether one of the program's boxes is open.
export function anyOpen() {
    return document.querySelector('dialog[open]') !== null;
}
