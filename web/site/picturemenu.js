// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture's menu: a right click or a long press on the picture, or the context-menu key or
// Shift+F10 anywhere on the page but in an entry field (which keeps its own edit menu), opens
// it. From the keyboard its first item has the focus; the arrow keys, Home and End move, Enter
// and Space choose, Escape and Tab close, and the focus goes back where it was.

import { keyOf } from './keys.js';

// A press held this long without moving opens the menu, as touch screens open a context menu;
// a finger that moves further than this is scrolling.
const kLongPressMilliseconds = 500;
const kLongPressSlop = 10;

export class PictureMenu {
    // `usable(action)` says whether the item of that action can be chosen now.
    constructor(document, picture, exporter, usable) {
        this.m_document = document;
        this.m_menu = document.getElementById('pictureMenu');
        this.m_allItems = [...this.m_menu.querySelectorAll('[role^="menuitem"]')];
        this.m_picture = picture;
        this.m_exporter = exporter;
        this.m_usable = usable;
        this.m_returnFocus = null;

        picture.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            this.open(event.clientX, event.clientY, false);
        });
        this.watchLongPress(picture);
        document.addEventListener('keydown', (event) => {
            const asked = event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
            if (!asked || !this.m_menu.hidden || document.querySelector('dialog[open]')) return;
            if (event.target instanceof HTMLInputElement) return;
            event.preventDefault();
            const box = picture.hidden ? picture.parentElement : picture;
            const r = box.getBoundingClientRect();
            // The middle of the picture as far as the page shows it.
            const x = Math.min(Math.max(r.left + r.width / 2, 0), window.innerWidth - 1);
            const y = Math.min(Math.max(r.top + r.height / 2, 0), window.innerHeight - 1);
            this.open(x, y, true);
        });
        // A right click from the keyboard's context-menu key also fires contextmenu on the
        // focused control; the key handler above has answered it already.
        document.addEventListener('contextmenu', (event) => {
            if (event.target !== picture && !this.m_menu.hidden) event.preventDefault();
        });
        this.m_menu.addEventListener('keydown', (event) => this.onKey(event));
        this.m_menu.addEventListener('click', (event) => {
            const item = event.target.closest('[role^="menuitem"]');
            if (item) this.choose(item);
        });
        this.m_menu.addEventListener('focusout', (event) => {
            if (!this.m_menu.contains(event.relatedTarget)) this.close(false);
        });
        document.addEventListener('pointerdown', (event) => {
            if (!this.m_menu.hidden && !this.m_menu.contains(event.target)) this.close(false);
        });
    }

    // A touch or pen held still on the picture opens the menu where it is; where the browser
    // answers a long press with a contextmenu event of its own, that one opens it instead. The
    // finger's release then must not reach the menu that opened under it: its mouse events and
    // click are cancelled.
    watchLongPress(picture) {
        let press = null;
        const forget = () => {
            if (press) clearTimeout(press.timer);
            press = null;
        };
        picture.addEventListener('pointerdown', (event) => {
            forget();
            if (event.pointerType === 'mouse' || !event.isPrimary) return;
            // No mouse events after the touch: they would take the focus from an open menu.
            event.preventDefault();
            const { clientX: x, clientY: y } = event;
            const current = { x, y, opened: false };
            current.timer = setTimeout(() => {
                current.opened = true;
                this.open(x, y);
            }, kLongPressMilliseconds);
            press = current;
        });
        picture.addEventListener('pointermove', (event) => {
            if (press && !press.opened &&
                Math.hypot(event.clientX - press.x, event.clientY - press.y) > kLongPressSlop)
                forget();
        });
        for (const type of ['pointerup', 'pointercancel', 'contextmenu']) {
            picture.addEventListener(type, () => {
                if (press && !press.opened) forget();
            });
        }
        picture.addEventListener('touchend', (event) => {
            if (press && press.opened) event.preventDefault();
            forget();
        }, { passive: false });
        picture.addEventListener('pointerup', () => {
            // A pen has no touchend: its press ends here.
            if (press && press.opened) setTimeout(forget, 0);
        });
    }

    // The items shown now: one is offered only while the construction is shown.
    get m_items() {
        return this.m_allItems.filter((item) => !item.hidden);
    }

    open(x, y) {
        for (const item of this.m_items)
            item.setAttribute('aria-disabled', String(!this.m_usable(item.dataset.action)));
        this.m_returnFocus = this.m_document.activeElement;
        this.m_menu.hidden = false;
        const width = this.m_menu.offsetWidth;
        const height = this.m_menu.offsetHeight;
        this.m_menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width))}px`;
        this.m_menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height))}px`;
        // The focus in the menu, so that a screen reader reads the item out; the first item
        // even when nothing can be chosen, so that the menu says why.
        this.m_items[0].focus();
    }

    close(restoreFocus = true) {
        if (this.m_menu.hidden) return;
        this.m_menu.hidden = true;
        const back = this.m_returnFocus;
        this.m_returnFocus = null;
        if (restoreFocus && back && back.isConnected && back !== this.m_document.body)
            back.focus();
    }

    onKey(event) {
        const index = this.m_items.indexOf(this.m_document.activeElement);
        const move = (to) => {
            this.m_items[(to + this.m_items.length) % this.m_items.length].focus();
        };
        switch (keyOf(event)) {
        case 'ArrowDown': move(index + 1); break;
        case 'ArrowUp': move(index - 1); break;
        case 'Home': move(0); break;
        case 'End': move(this.m_items.length - 1); break;
        case 'Escape': this.close(); break;
        case 'Tab': this.close(); break;
        case 'Enter':
        case ' ':
            if (index >= 0) this.choose(this.m_items[index]);
            break;
        default: return;
        }
        event.preventDefault();
    }

    choose(item) {
        if (item.getAttribute('aria-disabled') === 'true') return;
        this.close();
        this.m_exporter.run(item.dataset.action);
    }
}
