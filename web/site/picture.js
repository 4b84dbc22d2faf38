// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture: the core's raster put onto the canvas one changed rectangle at a time, once per
// frame, and shown or hidden as the core says.

export class Picture {
    // The core's picture is made for the screen's density (screenDensity()): the canvas holds
    // it in device pixels and is as many CSS pixels as that makes at the device's ratio.
    constructor(canvas, core, ratio = 1) {
        this.m_canvas = canvas;
        this.m_core = core;
        canvas.width = core.width;
        canvas.height = core.height;
        const style = canvas.ownerDocument.documentElement.style;
        style.setProperty('--picture-width', `${core.width / ratio}px`);
        style.setProperty('--picture-height', `${core.height / ratio}px`);
        this.m_context = canvas.getContext('2d', { alpha: false });
        this.m_pending = false;
        this.m_onScreen = false;
        // Told after each paint that changed the canvas.
        this.m_painted = null;
    }

    // `painted()` runs after each paint that changed the canvas.
    onPainted(painted) {
        this.m_painted = painted;
    }

    // Asks for the changes to reach the screen with the next frame.
    update() {
        if (this.m_pending) return;
        this.m_pending = true;
        requestAnimationFrame(() => this.paintNow());
    }

    // Copies what changed since the last paint, and shows or hides the picture.
    paintNow() {
        this.m_pending = false;
        const visible = this.m_core.pictureVisible();
        const dirty = this.m_core.dirtyRect();
        const width = this.m_core.width;
        let area = dirty;
        if (visible && !this.m_onScreen) {
            // Until now the page's face showed here: the whole raster is new on the screen.
            area = { x: 0, y: 0, width, height: this.m_core.height };
        }
        if (area && area.width > 0 && area.height > 0) {
            // Straight from the core's memory: the canvas takes the changed area, the only copy.
            this.m_context.putImageData(this.m_core.imageData(), 0, 0,
                                        area.x, area.y, area.width, area.height);
        }
        this.m_onScreen = visible;
        if (this.m_canvas.hidden === visible) this.m_canvas.hidden = !visible;
        if (area && area.width > 0 && area.height > 0 && this.m_painted) this.m_painted();
    }

    // The density the picture is made for: the window's 96 pixels per inch at each device pixel
    // per CSS pixel.
    static screenDensity(ratio) {
        return Math.round(96 * ratio);
    }

    isShown() {
        return !this.m_canvas.hidden;
    }
}
