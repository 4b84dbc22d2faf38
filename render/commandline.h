// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotter.h"
#include "renderjob.h"

#include <optional>
#include <string>
#include <vector>

namespace konchoida {

// The outcome of reading the command line: a job, or an exit code with what to print.
struct ParsedCommandLine
{
    std::optional<RenderJob> job;
    int exitCode = ExitWritten;
    std::string text; // help or version on stdout, or the usage error on stderr
};

// Reads the arguments that follow the program name, by the option table (optiontable.h), as
// getopt reads short options: "-ox.png" and "-qo x.png" too. Binary output is refused on a
// terminal without --force. Every graph's entries are read before any tracing, so that a job
// that will be refused traces no graph whose tracing cannot change the report.
ParsedCommandLine parseCommandLine(const std::vector<std::string> &args,
                                   bool standardOutputIsTerminal = false);

// Whether tracing the curve this state sets up can raise no arithmetic error, whatever the
// ticks: the up-front check skips such a graph when a later one is refused.
bool tracingCannotFail(const PlotState &state);

} // namespace konchoida
