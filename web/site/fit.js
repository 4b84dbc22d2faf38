// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On a screen narrower than the picture: the picture fitted to the width, so that it is seen
// whole, and a toggle back to its own pixels, where it scrolls sideways. Only its size on the
// screen changes, never its pixels.
//
// The fitted picture is shown through `view`, a canvas laid over it that holds it shrunk with
// smoothing: WebKitGTK shrinks a canvas by sampling, whatever its image-rendering, and drops
// whole rows and columns with the 1-px lines on them; drawImage smooths in every engine. The
// picture stays under it, at the same place and size, and takes the pointer.

export class PictureFit {
    // `width` is the picture's own width in CSS pixels.
    constructor(area, picture, toggle, width, view) {
        this.m_area = area;
        this.m_picture = picture;
        this.m_toggle = toggle;
        this.m_width = width;
        this.m_view = view;
        this.m_viewContext = view.getContext('2d', { alpha: false });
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
        const room = this.m_area.getBoundingClientRect().width - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight);
        // At a ratio such as 1.25 the picture is a fraction of a CSS pixel wider than a whole
        // number (570.4 px), and layout keeps 64ths of a pixel: where it has its own place,
        // that is room enough.
        const narrow = room + 0.5 < this.m_width;
        this.m_toggle.hidden = !narrow || this.m_picture.hidden;
        this.m_toggle.setAttribute('aria-pressed', String(this.m_ownPixels));
        this.m_area.classList.toggle('fitted', narrow && !this.m_ownPixels);
        this.paintView();
    }

    // The shrunk copy, while the picture is fitted and shown: at the picture's place and size,
    // in device pixels.
    paintView() {
        const view = this.m_view;
        const shown = this.m_area.classList.contains('fitted') && !this.m_picture.hidden;
        if (view.hidden === shown) view.hidden = !shown;
        if (!shown) return;
        const box = this.m_picture.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(box.width * ratio));
        const height = Math.max(1, Math.round(box.height * ratio));
        if (view.width !== width || view.height !== height) {
            view.width = width;
            view.height = height;
        }
        view.style.left = `${this.m_picture.offsetLeft}px`;
        view.style.top = `${this.m_picture.offsetTop}px`;
        view.style.width = `${box.width}px`;
        view.style.height = `${box.height}px`;
        const context = this.m_viewContext;
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = 'high';
        context.drawImage(this.m_picture, 0, 0, width, height);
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
