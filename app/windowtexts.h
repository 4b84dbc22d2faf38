// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "matherror.h"

#include <QString>

// Every text the window shows a user or a screen reader, in one place, so that the wording
// can be read, mended and translated together. The core's messages stand in plot/messages.h.
namespace WindowTexts {

// --help of the program.
extern const char *const kHelp;

// The application: its title and the names the desktop and Qt know it by.
QString applicationName();
QString desktopFileName();

// Boxes and reports.
QString confirmTitle();
// The platform's words for an arithmetic error; the report appends its full stop.
QString mathError(konchoida::MathError error);
QString unknownException();
// The first line of the report of a window that cannot be made.
QString applicationError();
// The warnings of the session-manager client, on standard error.
QString sessionManagerSilent(int milliseconds);
QString noSessionManager(const QString &reason);
QString sessionManagerBroke();
// The warning for a settings file that is not a small regular file, on standard error.
QString settingsFileLeftAlone(const QString &path);

// The window and its controls.
QString windowTitle();
QString equationsHeading();
QString equationX();
QString equationY();
QString copyright();
QString recommendedValues();
QString groupTitle();
QString upperBoundLabel();
QString aLabel();
QString bLabel();
QString bNonZero();
QString okButton();
QString startOverButton();
QString addGraphButton();
QString quitButton();
QString quitQuestion();
QString yesButton();
QString noButton();

// The picture menu and saving.
QString pictureMenuName();
// How the picture menu opens, for the window's description to a screen reader.
QString pictureMenuKeys();
QString savePictureAction();
QString copyPictureAction();
QString saveAnimationAction();
// Nicomedes' construction over the picture, a check item; the animation saved with it, offered
// while it is shown; and the curves' descriptions in the information box.
QString showConstructionAction();
QString saveAnimationWithConstructionAction();
QString describeCurvesAction();
QString savePictureTitle();
QString saveAnimationTitle();
QString pictureWhat();
QString animationWhat();
// "<what> nelze uložit: <reason>"
QString cannotSave(const QString &what, const QString &reason);
// "<what> nelze uložit do souboru „<path>“: <reason>"; the path as the writers quote it.
QString cannotSaveTo(const QString &what, const QString &quotedPath, const QString &reason);
QString extraDotRefusal(const QString &name);
QString unknownSuffixRefusal(const QString &suffix, const QString &offered);
QString savingAnimation();
QString animationFaster(const QString &chosen, const QString &asked, int maxFrames);
QString cancelButton();
// A type in a save dialog: its title and its patterns, "*.jpg *.jpeg".
QString saveDialogFilter(const QString &title, const QString &patterns, bool animation);

} // namespace WindowTexts
