// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the documents must name, from the program itself: one line for each file format
// of the writers' table ("format", its title, its name), for each item of the picture's menu
// ("menu", its text), for the settings file ("file", its path under $XDG_CONFIG_HOME) and for
// each environment variable the program reads beside Qt's own ("environment", its name),
// fields separated by tabs.
#include "formats.h"
#include "savefolder.h"
#include "sessionclient.h"
#include "windowtexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <iostream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    for (const konchoida::FileFormat &format : konchoida::fileFormats())
        std::cout << "format\t" << format.title << '\t' << format.name << '\n';
    for (const QString &item : {WindowTexts::savePictureAction(), WindowTexts::copyPictureAction(),
                                WindowTexts::saveAnimationAction()})
        std::cout << "menu\t" << item.toStdString() << '\n';
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    std::cout << "file\t$XDG_CONFIG_HOME/"
              << QDir(configHome).relativeFilePath(SaveFolder::settingsFile()).toStdString() << '\n';
    std::cout << "environment\tXDG_CONFIG_HOME\n";
    std::cout << "environment\t" << SessionClient::kAddressVariable << '\n';
    return 0;
}
