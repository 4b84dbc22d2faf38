// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On a screen narrower than the picture: the picture fitted to the width, so that it is seen
// whole, and a toggle back to its own pixels, where it scrolls sideways. Only its size on the
// screen changes, never its pixels.

export class PictureFit {
    // `width` is the picture's own width in CSS pixels.
    constructor(area, picture, toggle, width) {
        this.m_area = area;
        this.m_picture = picture;
        this.m_toggle = toggle;
        this.m_width = width;
        this.m_ownPixels = false;
        toggle.addEventListener('click', () => {
            this.m_ownPixels = !this.m_ownPixels;
            this.layout();
        });
        // The room follows the viewport (a turned phone, a zoom); the toggle shows with the
        // picture.
        window.addEventListener('resize', () => this.layout());
        new MutationObserver(() => this.layout())
            .observe(picture, { attributes: true, attributeFilter: ['hidden'] });
        this.layout();
    }

    layout() {
        const style = getComputedStyle(this.m_area);
        const room = this.m_area.clientWidth - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight);
        const narrow = room < this.m_width;
        this.m_toggle.hidden = !narrow || this.m_picture.hidden;
        this.m_toggle.setAttribute('aria-pressed', String(this.m_ownPixels));
        this.m_area.classList.toggle('fitted', narrow && !this.m_ownPixels);
    }

    // The picture's own width changes once the core has made it for the screen's density.
    setWidth(width) {
        this.m_width = width;
        this.layout();
    }

    // The toggle, while it is shown.
    toggle() {
        return this.m_toggle.hidden ? null : this.m_toggle;
    }
}
