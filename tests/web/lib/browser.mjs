// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page in each browser engine the tests know: Debian's Chromium (headless, through
// puppeteer-core over its DevTools protocol), Debian's Firefox ESR (puppeteer-core over
// WebDriver BiDi) and WebKitGTK (Debian's WebKitWebDriver, W3C WebDriver, lib/webdriver.mjs and
// lib/webdriverpage.mjs), chosen by KONCHOIDA_ENGINE. Each has a profile of its own, and the
// site is served beside it. No request may leave the site: the engines are kept from other
// hosts, and every request that tries is recorded for the test to report. Where an engine
// cannot do what a test needs, the test says so (engineTest).
//
// The one module the tests import for the browser: the engine and what it lacks (engine.mjs),
// the browser of a test or of a file (session.mjs, over launch.mjs), what the tests do with the
// page (page.mjs) and its downloads (downloads.mjs).

export { engine, engineTest, lacks, renderTool, siteDir } from './engine.mjs';
export { browserForFile, startBrowser, withPage } from './session.mjs';
export {
    accessibleNamed, announcements, canvasRgb, enter, focusedId, hidePage, leaveFor, openPage,
    press, violations, waitFinished, waitForGrowth,
} from './page.mjs';
export { catchDownloads } from './downloads.mjs';
