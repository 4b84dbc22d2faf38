// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts only the web page shows, for what the window does not have (a newer release of the
// site that waits for a page in use), in one table: the web build writes the page's
// pageonlytexts.js from it, as it writes windowtexts.js from the window's table. The same
// form: one text a line, KONCHOIDA_TEXT(name, "text"), without a quotation mark, an apostrophe,
// a semicolon or a backslash of its own; %1, %2 stand for the values a text is given.
// clang-format off
#define KONCHOIDA_PAGE_TEXTS(KONCHOIDA_TEXT) \
    KONCHOIDA_TEXT(newReleaseReady, "Je připravena nová verze stránky.") \
    KONCHOIDA_TEXT(newReleaseKeepsValues, "Po načtení zůstanou zadané hodnoty v polích.") \
    KONCHOIDA_TEXT(newReleaseRedraw, "Po načtení zůstanou zadané hodnoty v polích, obrázek ale zmizí a nakreslíte ho znovu tlačítkem OK.") \
    KONCHOIDA_TEXT(loadNewRelease, "Načíst novou verzi") \
    KONCHOIDA_TEXT(laterButton, "Později")
// clang-format on
