// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "konchoidaapplication.h"

#include "centredmessagebox.h"
#include "version.h"
#include "windowtexts.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

KonchoidaApplication::KonchoidaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // One look on every desktop, so that the window's pixel layout holds everywhere.
    setStyle(QStringLiteral("Fusion"));
    // Names for the desktop; the box captions keep the title taken from the program file.
    setApplicationName(WindowTexts::applicationName());
    setApplicationVersion(QStringLiteral(KONCHOIDA_VERSION));
    setDesktopFileName(WindowTexts::desktopFileName());
    // Qt's own dialogs (files, progress) speak the program's language, whatever the locale.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_cs"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        delete qtTexts;
}

bool KonchoidaApplication::notify(QObject *receiver, QEvent *event)
{
    // The window's handlers report their own errors; this only catches what escapes elsewhere.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        CentredMessageBox::errorReport(activeWindow(), error.what());
    } catch (...) {
        CentredMessageBox::errorReport(activeWindow(),
                                       WindowTexts::unknownException().toUtf8().constData());
    }
    return false;
}
