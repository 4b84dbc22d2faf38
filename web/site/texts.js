// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text the page shows or speaks, in one place. The window's texts stand as the window
// has them; the few the page alone needs (the end of the program, the downloads, the export's
// progress) follow them.

export const applicationTitle = 'konchoida';

export const windowTitle = 'Konchoida Nicomédova';
export const equationsHeading = 'Rovnice Nicomédovy konchoidy jsou dány parametricky';
export const equationX = 'x = t + a*t/sqrt(b^2 + t^2),';
export const equationY = 'y  = b + a*b/sqrt(b^2 + t^2)';
export const copyright = '© 2026 Konchoida – projekt otevřeného softwaru';
export const recommendedValues =
    'Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.';
export const groupTitle = 'Konchoida Nicomédova';
export const upperBoundLabel = 'Zadejte horní hodnotu parametru  t [1000] ';
export const aLabel = 'Zadejte a [1000]';
export const bLabel = 'Zadejte b [50]';
export const bNonZero = 'Vše funguje pro b<>0.';
export const okButton = 'OK';
export const startOverButton = 'Nové zadání';
export const addGraphButton = 'Přidat další graf';
export const quitButton = 'Konec';

export const confirmTitle = 'Confirm';
export const quitQuestion = 'Opravdu chcete skončit?';
// The access key is the first letter, as the window's "&Yes" and "&No" mark it.
export const yesButton = 'Yes';
export const noButton = 'No';

export const programEnded = 'Program skončil. Kartu můžete zavřít.';
export const description =
    'Kreslí Nicomédovu konchoidu: zadejte horní hodnotu parametru t, celé číslo a a nenulové ' +
    'číslo b a stiskněte OK.';

export const pictureMenuName = 'Nabídka obrázku';
export const downloadPng = 'Stáhnout obrázek PNG';
export const downloadSvg = 'Stáhnout obrázek SVG';
export const downloadPdf = 'Stáhnout obrázek PDF';
export const downloadGif = 'Stáhnout animaci GIF';
export const copyPicture = 'Kopírovat obrázek';
export const savingAnimation = 'Ukládám animaci…';
export const cancelButton = 'Zrušit';
export const pictureWhat = 'Obrázek';
export const animationWhat = 'Animace';
export const cannotSave = (what, reason) => `${what} nelze uložit: ${reason}`;
export const copyRefused = 'prohlížeč nedovolil zápis do schránky';

export const pictureName = 'Obrázek konchoidy';
