// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the documents must name, from the program itself: one line for each file format
// of the writers' table ("format", its title, its name) and for each item of the picture's menu
// ("menu", its text), for each option of konchoida-render ("option", its long name) and each
// of its exit codes ("exit", the number), fields separated by tabs.
#include "formats.h"
#include "optiontable.h"
#include "tooltexts.h"
#include "windowtexts.h"

#include <iostream>

int main()
{
    for (const konchoida::FileFormat &format : konchoida::fileFormats())
        std::cout << "format\t" << format.title << '\t' << format.name << '\n';
    for (const QString &item : {WindowTexts::savePictureAction(), WindowTexts::copyPictureAction(),
                                WindowTexts::saveAnimationAction()})
        std::cout << "menu\t" << item.toStdString() << '\n';
    for (const konchoida::CommandLineOption &option : konchoida::kCommandLineOptions)
        std::cout << "option\t" << option.longName << '\n';
    for (int code = 0; code < 256; ++code)
        if (konchoida::texts::exitCodeMeaning(static_cast<konchoida::ExitCode>(code)))
            std::cout << "exit\t" << code << '\n';
    return 0;
}
