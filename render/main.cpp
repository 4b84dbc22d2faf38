// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const konchoida::ParsedCommandLine parsed =
        konchoida::parseCommandLine(args, ::isatty(STDOUT_FILENO) == 1);
    if (!parsed.job) {
        if (parsed.exitCode == konchoida::ExitWritten)
            return konchoida::printToStandardOutput(parsed.text, std::cerr);
        std::cerr << parsed.text;
        return parsed.exitCode;
    }
    konchoida::RenderJob job = *parsed.job;
    // The progress line is for a person watching a terminal, never for a log or a pipe.
    job.showProgress = !job.quiet && ::isatty(STDERR_FILENO) == 1;
    return konchoida::runRenderJob(job, std::cerr);
}
