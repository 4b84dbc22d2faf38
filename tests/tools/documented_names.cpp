// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the documents must name, from the program itself: one line for each file format
// of the writers' table ("format", its title, its name), for each item of the picture's menu
// ("menu", its text), for the settings file ("file", its path under $XDG_CONFIG_HOME), for
// each environment variable the window reads beside Qt's own ("environment", its name), for
// each option of konchoida-render ("option", its long name) and each of its exit codes
// ("exit", the number), the window's pace ("pace", "10 ms"), and the picture's size and place
// in the window ("picture", its width and height, its place as X geometry: "545x593+440+16"),
// fields separated by tabs.
#include "formats.h"
#include "optiontable.h"
#include "plotter.h"
#include "savefolder.h"
#include "sessionmanagerclient.h"
#include "surfaces.h"
#include "tform1.h"
#include "tooltexts.h"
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
    for (const QString &item :
         {WindowTexts::savePictureAction(), WindowTexts::copyPictureAction(),
          WindowTexts::saveAnimationAction(), WindowTexts::showConstructionAction(),
          WindowTexts::saveAnimationWithConstructionAction(), WindowTexts::describeCurvesAction()})
        std::cout << "menu\t" << item.toStdString() << '\n';
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    std::cout << "file\t$XDG_CONFIG_HOME/"
              << QDir(configHome).relativeFilePath(SaveFolder::settingsFile()).toStdString() << '\n';
    std::cout << "environment\tXDG_CONFIG_HOME\n";
    std::cout << "environment\t" << SessionManagerClient::kAddressVariable << '\n';
    for (const konchoida::CommandLineOption &option : konchoida::kCommandLineOptions)
        std::cout << "option\t" << option.longName << '\n';
    for (int code = 0; code < 256; ++code)
        if (konchoida::texts::exitCodeMeaning(static_cast<konchoida::ExitCode>(code)))
            std::cout << "exit\t" << code << '\n';
    std::cout << "pace\t" << konchoida::kTickMilliseconds << " ms\n";
    std::cout << "picture\t" << konchoida::kPictureWidth << " × " << konchoida::kPictureHeight
              << '\t' << konchoida::kPictureWidth << 'x' << konchoida::kPictureHeight << '+'
              << TForm1::kPicturePlace.x() << '+' << TForm1::kPicturePlace.y() << '\n';
    return 0;
}
