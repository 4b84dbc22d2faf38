// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one module the page takes its texts from; it writes none of its own. The window's come
// from the window's own table (windowtexts.js, written by the build), those of what only the
// page does (a newer release waiting, the end of the program, the downloads, the copied link)
// from the core's table of them (pageonlytexts.js, written by the build too). What the core
// says (messages, errors, what a screen reader hears) comes from it.

export * from './windowtexts.js';
export * from './pageonlytexts.js';
import { windowTitle } from './windowtexts.js';

// The group box is captioned with the window's title, as in the window.
export const groupTitle = windowTitle;
