// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which engine the tests run in (KONCHOIDA_ENGINE), where the site and the tool are, what each
// engine cannot do for a test and why, and the test that says so instead of running.

import { test } from 'node:test';

export const siteDir = process.env.KONCHOIDA_SITE;
export const renderTool = process.env.KONCHOIDA_RENDER;
export const engine = process.env.KONCHOIDA_ENGINE || 'chromium';

// What an engine cannot do for a test, through the driver the tests have for it, and why.
const kLacks = {
    firefox: {
        devtools: 'Firefox is driven over WebDriver BiDi, which has no Chromium DevTools protocol',
        accessibilityTree: 'the accessibility tree is read whole, with its text nodes, through the ' +
            'Chromium DevTools protocol; WebDriver BiDi finds only elements in it, by role and name',
        userTab: 'the tab is one the driver opened, which Firefox lets the page close itself: ' +
            'after Yes the tab is gone instead of saying that the program has ended',
        buttonKeys: 'driven over WebDriver BiDi, Firefox ESR presses no focused button on Enter or ' +
            'Space (keydown, keypress and keyup arrive, no click), nor selects a field\'s text on Tab',
    },
    webkit: {
        devtools: 'WebKit is driven over W3C WebDriver, which has no Chromium DevTools protocol',
        secondTab: 'the tests\' WebDriver client drives the one window of the MiniBrowser it starts',
        accessibilityTree: 'the accessibility tree is read whole, with its text nodes and ' +
            'descriptions, through the Chromium DevTools protocol; W3C WebDriver tells only an ' +
            'element\'s computed name and role',
        // Set through GTK's own window scale, GDK_SCALE, which is a whole number in GTK 3.
        fractionalDevicePixelRatio: 'WebKitGTK takes its device pixel ratio from GTK 3\'s window ' +
            'scale (GDK_SCALE), a whole number; neither WebKitWebDriver nor the browser has a way ' +
            'to another ratio',
        touch: 'WebKitWebDriver takes pointer actions of the type touch but sends them as a ' +
            'mouse\'s (pointerType mouse, no touch events), and WebKitGTK shows the page no touch ' +
            'screen (maxTouchPoints 0, no coarse pointer)',
        millionCharacterFields: 'WebKit cuts the value of every text field to 524,288 characters, ' +
            'set from a script or pasted alike, so no field holds a million',
        leaveQuestion: 'a page under WebKit\'s automation never asks the leave-page question: a ' +
            'reload by the driver, by the page\'s script or by F5 on the window goes ahead at once and ' +
            'no Alert endpoint sees a prompt, and WebKitWebDriver (W3C WebDriver classic, no BiDi, no ' +
            'unhandledPromptBehavior per prompt type) cannot ask otherwise; the same MiniBrowser ' +
            'without automation asks a user who reloads the page',
    },
};

// Why this engine cannot run a test needing `feature`, or null when it can.
export function lacks(feature) {
    return (kLacks[engine] && kLacks[engine][feature]) || null;
}

// A test that needs the features named: where this engine lacks one, the test is not run and
// says which engine and why, in the output the test run prints.
export function engineTest(name, { needs = [] }, body) {
    const reasons = needs.map(lacks).filter(Boolean);
    if (reasons.length === 0) return test(name, body);
    const reason = `not in ${engine}: ${reasons.join('; ')}`;
    console.log(`# ${name}: ${reason}`);
    return test(name, { skip: reason }, () => {});
}
