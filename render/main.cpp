// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include <iostream>

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const konchoida::ParsedCommandLine parsed = konchoida::parseCommandLine(args);
    if (!parsed.job) {
        (parsed.exitCode == konchoida::ExitWritten ? std::cout : std::cerr) << parsed.text;
        return parsed.exitCode;
    }
    return konchoida::runRenderJob(*parsed.job, std::cerr);
}
