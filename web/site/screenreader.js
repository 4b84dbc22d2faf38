// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader hears of the picture, in words: a description of the curves it shows,
// and an announcement in the polite live region when a curve starts, finishes or stops. The
// core follows the curves; this words them.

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

// The core gives an infinite bound as a text.
const value = (v) => (typeof v === 'string' ? Number(v) : v);

function nameOf(curve) {
    const tMax = value(curve.tMax);
    return texts.curveName(curve.a, numberText(value(curve.b)), numberText(-tMax), numberText(tMax));
}

// The picture's description from the curves it holds, oldest first.
export function pictureDescription(curves) {
    if (curves.length === 0) return texts.noCurveYet;
    const parts = curves.map((c) => texts.curveDescription(nameOf(c), progressText[c.progress]));
    return texts.curvesHeading(curves.length) + parts.join('; ') + '.';
}

// What is said when a curve starts, finishes or stops.
export function announcement(curve) {
    const name = nameOf(curve);
    switch (curve.progress) {
    case 'tracing': return texts.announceTracing(name);
    case 'finished': return texts.announceFinished(name);
    default: return texts.announceStopped(name);
    }
}

// Words what the core tells of the curves, which the window words too: the announcements it
// marks go to the live region, a start over withdraws them, and the picture's description
// follows the curves, changed only when they change.
export class ScreenReaderTexts {
    // `describe(text)` sets the picture's description, `announce(text)` speaks politely and
    // `withdraw()` removes what was announced.
    constructor(describe, announce, withdraw) {
        this.m_describe = describe;
        this.m_announce = announce;
        this.m_withdraw = withdraw;
        this.m_description = null;
        this.describe([]);
    }

    // The core's changes since the last call, and the curves it now holds.
    changed(changes, curves) {
        if (changes.length === 0) return;
        for (const change of changes) {
            if (change.kind === 'cleared') this.m_withdraw();
            else if (change.announced) this.m_announce(announcement(change.curve));
        }
        this.describe(curves());
    }

    describe(curves) {
        const text = pictureDescription(curves);
        if (text !== this.m_description) {
            this.m_description = text;
            this.m_describe(text);
        }
    }
}
