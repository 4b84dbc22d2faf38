// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts only the web page shows, for what the window does not have (a newer release of the
// site that waits for a page in use, the end of the program, a page and core of two releases,
// the downloads, the copied link, the picture at its own pixels on a narrow screen), in one
// table: the web build writes the page's pageonlytexts.js from it, as it writes windowtexts.js
// from the window's table. The same form: one text a line, KONCHOIDA_TEXT(name, "text"),
// without a quotation mark, an apostrophe, a semicolon or a backslash of its own; %1, %2 stand
// for the values a text is given.
// clang-format off
#define KONCHOIDA_PAGE_TEXTS(KONCHOIDA_TEXT) \
    KONCHOIDA_TEXT(newReleaseReady, "Je připravena nová verze stránky.") \
    KONCHOIDA_TEXT(newReleaseKeepsValues, "Po načtení zůstanou zadané hodnoty v polích.") \
    KONCHOIDA_TEXT(newReleaseRedraw, "Po načtení zůstanou zadané hodnoty v polích, obrázek ale zmizí a nakreslíte ho znovu tlačítkem OK.") \
    KONCHOIDA_TEXT(loadNewRelease, "Načíst novou verzi") \
    KONCHOIDA_TEXT(laterButton, "Později") \
    KONCHOIDA_TEXT(programEnded, "Program skončil. Kartu můžete zavřít.") \
    KONCHOIDA_TEXT(releaseMismatch, "Stránka (vydání %1) a její jádro (vydání %2) nejsou ze stejného vydání a spolu nepoběží. Načtěte stránku znovu, přijde celá v jednom vydání.") \
    KONCHOIDA_TEXT(reloadButton, "Načíst znovu") \
    KONCHOIDA_TEXT(description, "Kreslí Nicomédovu konchoidu: zadejte horní hodnotu parametru t, celé číslo a a nenulové číslo b a stiskněte OK.") \
    KONCHOIDA_TEXT(downloadPng, "Stáhnout obrázek PNG") \
    KONCHOIDA_TEXT(downloadSvg, "Stáhnout obrázek SVG") \
    KONCHOIDA_TEXT(downloadPdf, "Stáhnout obrázek PDF") \
    KONCHOIDA_TEXT(downloadGif, "Stáhnout animaci GIF") \
    KONCHOIDA_TEXT(downloadGifConstruction, "Stáhnout animaci GIF s konstrukcí") \
    KONCHOIDA_TEXT(copyLink, "Kopírovat odkaz") \
    KONCHOIDA_TEXT(savingPicture, "Ukládám obrázek…") \
    KONCHOIDA_TEXT(copyRefused, "prohlížeč nedovolil zápis do schránky") \
    KONCHOIDA_TEXT(linkWhat, "Odkaz") \
    KONCHOIDA_TEXT(cannotCopy, "%1 nelze zkopírovat: %2") \
    KONCHOIDA_TEXT(ownPixels, "Skutečná velikost")
// clang-format on
