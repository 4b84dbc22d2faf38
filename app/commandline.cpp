// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#ifndef KONCHOIDA_VERSION
// Without a version from the build the file still compiles, and --version prints "konchoida 0".
#define KONCHOIDA_VERSION "0"
#endif

namespace {

const char *const kHelp =
    "Použití: konchoida [--help | --version]\n"
    "\n"
    "Otevře okno, ve kterém se kreslí Nicomédova konchoida: zadejte horní hodnotu\n"
    "parametru t, celé číslo a a nenulové číslo b a stiskněte OK. Obrázek lze uložit\n"
    "nebo zkopírovat z jeho místní nabídky (pravé tlačítko myši, klávesa Menu nebo\n"
    "Shift+F10). Když se okno nevejde na obrazovku, posouvají jeho obsah klávesy\n"
    "Alt+šipky, Alt+Home (levý horní roh) a Alt+End (pravý dolní roh, obrázek).\n"
    "\n"
    "  --help     vypsat tuto nápovědu\n"
    "  --version  vypsat verzi\n"
    "\n"
    "Jiné argumenty program nepoužívá.\n";

} // namespace

std::optional<std::string> CommandLine::answer(const std::vector<std::string> &arguments)
{
    // The order of the arguments decides, not that of the tests below: "--version --help" gives
    // the version. The match is exact, so "-h" or "--Help" is passed over like any unknown
    // argument.
    for (const std::string &argument : arguments) {
        if (argument == "--help")
            return std::string(kHelp);
        if (argument == "--version")
            return std::string("konchoida ") + KONCHOIDA_VERSION + "\n";
    }
    // An empty list ends here too, as the loop then has nothing to look at.
    return std::nullopt;
}
