// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's texts that the web page shows too, in one table: windowtexts.cpp makes the
// window's from it, and the web build writes the page's windowtexts.js from it, so the two
// never differ. One text a line, KONCHOIDA_TEXT(name, "text"), without a quotation mark or a
// backslash of its own; "&" marks the window's access key (the page leaves it out), and %1, %2
// stand for the values a text is given.
// clang-format off
#define KONCHOIDA_WINDOW_TEXTS(KONCHOIDA_TEXT) \
    KONCHOIDA_TEXT(applicationName, "konchoida") \
    KONCHOIDA_TEXT(confirmTitle, "Confirm") \
    KONCHOIDA_TEXT(windowTitle, "Konchoida Nicomédova") \
    KONCHOIDA_TEXT(equationsHeading, "Rovnice Nicomédovy konchoidy jsou dány parametricky") \
    KONCHOIDA_TEXT(equationX, "x = t + a*t/sqrt(b^2 + t^2),") \
    KONCHOIDA_TEXT(equationY, "y  = b + a*b/sqrt(b^2 + t^2)") \
    KONCHOIDA_TEXT(copyright, "© 2026 Konchoida – projekt otevřeného softwaru") \
    KONCHOIDA_TEXT(recommendedValues, "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.") \
    KONCHOIDA_TEXT(upperBoundLabel, "Zadejte horní hodnotu parametru  t [1000] ") \
    KONCHOIDA_TEXT(aLabel, "Zadejte a [1000]") \
    KONCHOIDA_TEXT(bLabel, "Zadejte b [50]") \
    KONCHOIDA_TEXT(bNonZero, "Vše funguje pro b<>0.") \
    KONCHOIDA_TEXT(okButton, "OK") \
    KONCHOIDA_TEXT(startOverButton, "Nové zadání") \
    KONCHOIDA_TEXT(addGraphButton, "Přidat další graf") \
    KONCHOIDA_TEXT(quitButton, "Konec") \
    KONCHOIDA_TEXT(quitQuestion, "Opravdu chcete skončit?") \
    KONCHOIDA_TEXT(yesButton, "&Yes") \
    KONCHOIDA_TEXT(noButton, "&No") \
    KONCHOIDA_TEXT(pictureMenuName, "Nabídka obrázku") \
    KONCHOIDA_TEXT(copyPictureAction, "Kopírovat obrázek") \
    KONCHOIDA_TEXT(showConstructionAction, "Ukázat konstrukci") \
    KONCHOIDA_TEXT(describeCurvesAction, "Popis křivek") \
    KONCHOIDA_TEXT(savingAnimation, "Ukládám animaci…") \
    KONCHOIDA_TEXT(cancelButton, "Zrušit") \
    KONCHOIDA_TEXT(pictureWhat, "Obrázek") \
    KONCHOIDA_TEXT(animationWhat, "Animaci") \
    KONCHOIDA_TEXT(cannotSave, "%1 nelze uložit: %2")
// clang-format on
