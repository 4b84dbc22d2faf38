// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "animationfile.h"
#include "commandscript.h"
#include "density.h"
#include "formats.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace konchoida {

// Exit codes of konchoida-render.
enum ExitCode : int {
    ExitWritten = 0,
    ExitRejected = 2,     // an entry was rejected
    ExitArithmetic = 3,   // an arithmetic error
    ExitTooLong = 4,      // a graph refused as too long to trace
    ExitUsage = 64,       // also an animation of more frames than it may have
    ExitCannotWrite = 73, // the file cannot be created or replaced
    ExitIoError = 74,     // writing failed part-way: disk full, quota, an I/O error
};

// What to draw: the entry texts of each graph and where the picture goes.
struct RenderJob
{
    std::string output = "konchoida.png"; // "-": standard output
    // The format, found in the writers' table once: a still's raster or vector format, an
    // animation's animated one. nullptr: the one the file's suffix names, else the first of
    // the kind (PNG, GIF).
    const FileFormat *format = nullptr;
    bool quiet = false;                   // -q: no progress line
    bool construction = false;            // Nicomedes' construction over the picture
    bool describe = false;                // print the curves' descriptions, write nothing
    bool showProgress = false;            // draw the progress line on err (a terminal)
    std::function<double()> clock;        // the progress line's seconds; empty: steady clock
    std::optional<std::string> animation; // write the growth here instead of the still
    AnimationTiming timing;
    std::optional<std::int64_t> ticks;     // stop each graph after this many ticks
    std::int64_t maxSegments = 10'000'000; // refuse graphs that need more ticks
    int density = kLayoutDensity;          // the window's screen, in pixels per inch
    std::string upperBound;                // the text of Edit1, shared by all graphs
    std::vector<std::pair<std::string, std::string>> graphs; // texts of Edit2 and Edit3
    CommandScript *script = nullptr; // given: receives the session's script, as the window
                                     // records it, however the job ends
    // Per graph: its ticks are skipped. The command line sets it for the graphs before one
    // whose entries are refused, when their tracing cannot fail: no picture is written, and
    // the report is the same without the work.
    std::vector<bool> untraced;
};

// Runs the job's graphs through the plotter and writes the picture (to standard output for
// "-"); reports on err, each message prefixed with the program's name.
int runRenderJob(const RenderJob &job, std::ostream &err);

// Writes the text of --help or --version to standard output; a failed write is reported on err
// and gives the exit code of any failed write.
int printToStandardOutput(const std::string &text, std::ostream &err);

} // namespace konchoida
