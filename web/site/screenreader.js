// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader hears of the picture: its name, a description of the curves it shows,
// and an announcement in the polite live region when a curve starts, finishes or stops. It
// follows the plotter's events; the description is built again only when a curve starts,
// finishes or stops, not at every segment.

import * as texts from './texts.js';

// A number as the user would type it: the shortest digits that give the double back, in the
// shorter of the decimal and the exponent forms (the decimal one when they are equally long),
// with at least two exponent digits.
export function numberText(value) {
    if (!Number.isFinite(value)) return texts.infinity(value < 0);
    if (value === 0) return Object.is(value, -0) ? '-0' : '0';
    const sign = value < 0 ? '-' : '';
    const [mantissa, exponentText] = Math.abs(value).toExponential().split('e');
    const digits = mantissa.replace('.', '');
    const exponent = Number(exponentText);
    const point = exponent + 1; // digits before the decimal point
    let decimal;
    if (point <= 0) decimal = '0.' + '0'.repeat(-point) + digits;
    else if (point >= digits.length) decimal = digits + '0'.repeat(point - digits.length);
    else decimal = digits.slice(0, point) + '.' + digits.slice(point);
    const expDigits = String(Math.abs(exponent)).padStart(2, '0');
    const scientific = (digits.length > 1 ? digits[0] + '.' + digits.slice(1) : digits) +
        'e' + (exponent < 0 ? '-' : '+') + expDigits;
    return sign + (decimal.length <= scientific.length ? decimal : scientific);
}

const progressText = {
    tracing: texts.curveTracing,
    finished: texts.curveFinished,
    stopped: texts.curveStopped,
};

function nameOf(curve) {
    return texts.curveName(curve.a, numberText(curve.b), numberText(-curve.tMax),
                           numberText(curve.tMax));
}

export function pictureDescription(curves) {
    if (curves.length === 0) return texts.noCurveYet;
    const parts = curves.map((c) => texts.curveDescription(nameOf(c), progressText[c.progress]));
    return texts.curvesHeading(curves.length) + parts.join('; ') + '.';
}

export function announcement(curve) {
    const name = nameOf(curve);
    switch (curve.progress) {
    case 'tracing': return texts.announceTracing(name);
    case 'finished': return texts.announceFinished(name);
    default: return texts.announceStopped(name);
    }
}

export class ScreenReaderTexts {
    // `describe(text)` sets the picture's description, `announce(text)` speaks politely.
    constructor(describe, announce) {
        this.m_describe = describe;
        this.m_announce = announce;
        this.m_curves = [];
        this.m_description = null;
        this.describe();
    }

    // A command: start over forgets every curve; another command that moved the state away
    // from where the last segment ended stops the curve being traced.
    commandFinished(command, curveGoesOn) {
        const last = this.m_curves.at(-1);
        if (command === 'startOver') {
            if (this.m_curves.length === 0) return;
            this.m_curves = [];
        } else if (last && last.progress === 'tracing' && !curveGoesOn) {
            last.progress = 'stopped';
        } else {
            return;
        }
        this.describe();
    }

    // A tick: a segment that does not go on from the last one begins a new curve, one that
    // reaches the end finishes it, a failed tick stops it.
    ticked(tick) {
        let last = this.m_curves.at(-1);
        if (tick.kind === 'failed') {
            if (!last || last.progress !== 'tracing') return;
            last.progress = 'stopped';
            this.m_announce(announcement(last));
            this.describe();
            return;
        }
        if (tick.kind !== 'drew') return;
        let changed = false;
        if (!last || !tick.curveGoesOn) {
            if (last && last.progress === 'tracing') last.progress = 'stopped';
            last = { tMax: tick.tMax, a: tick.a, b: tick.b, progress: 'tracing' };
            this.m_curves.push(last);
            this.m_announce(announcement(last));
            changed = true;
        }
        if (tick.finished) {
            last.progress = 'finished';
            this.m_announce(announcement(last));
            changed = true;
        }
        if (changed) this.describe();
    }

    describe() {
        const text = pictureDescription(this.m_curves);
        if (text !== this.m_description) {
            this.m_description = text;
            this.m_describe(text);
        }
    }
}
