// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text the page shows: the window's come from the window's own table (windowtexts.js,
// written by the build), those of what only the page does (a newer release waiting) from the
// core's table of them (pageonlytexts.js, written by the build too); the few the page alone
// needs besides (the end of the program, the downloads) follow them. What the core says
// (messages, errors, what a screen reader hears) comes from it.

export * from './windowtexts.js';
export * from './pageonlytexts.js';
import { windowTitle } from './windowtexts.js';

// The group box is captioned with the window's title, as in the window.
export const groupTitle = windowTitle;

export const programEnded = 'Program skončil. Kartu můžete zavřít.';
export const releaseMismatch = (page, core) =>
    `Stránka (vydání ${page}) a její jádro (vydání ${core}) nejsou ze stejného vydání a spolu ` +
    'nepoběží. Načtěte stránku znovu, přijde celá v jednom vydání.';
export const reloadButton = 'Načíst znovu';
export const description =
    'Kreslí Nicomédovu konchoidu: zadejte horní hodnotu parametru t, celé číslo a a nenulové ' +
    'číslo b a stiskněte OK.';

export const downloadPng = 'Stáhnout obrázek PNG';
export const downloadSvg = 'Stáhnout obrázek SVG';
export const downloadPdf = 'Stáhnout obrázek PDF';
export const downloadGif = 'Stáhnout animaci GIF';
export const copyLink = 'Kopírovat odkaz';
export const savingPicture = 'Ukládám obrázek…';
export const downloadGifConstruction = 'Stáhnout animaci GIF s konstrukcí';
export const copyRefused = 'prohlížeč nedovolil zápis do schránky';
export const linkWhat = 'Odkaz';
export const cannotCopy = (what, reason) => `${what} nelze zkopírovat: ${reason}`;

// On a screen narrower than the picture: pressed, the picture at its own pixels, scrolling;
// not pressed, fitted to the width.
export const ownPixels = 'Skutečná velikost';
