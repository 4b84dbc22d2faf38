// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "filewrite.h"
#include "renderjob.h"

#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// A standard descriptor the caller closed (`>&-`) is held by /dev/null opened the wrong way
// round, so that no file the program opens takes its number: writing the picture or the help
// to it then fails with EBADF, as to the closed one, instead of landing in another file.
void holdClosedStandardDescriptors()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(fd, F_GETFD) == -1)
            if (::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) != fd)
                break; // a lower one was taken meanwhile: nothing more to hold
}

} // namespace

int main(int argc, char *argv[])
{
    holdClosedStandardDescriptors();
    // A reader that goes early (`| head -c 10`) is a failed write, told in Czech with status 74,
    // not a silent death by SIGPIPE. The tool starts no other program, which would inherit it.
    std::signal(SIGPIPE, SIG_IGN);
    // A signal during the final write leaves no temporary file beside the output.
    konchoida::cleanUpOnTerminatingSignals();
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
