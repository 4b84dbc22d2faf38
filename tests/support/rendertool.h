// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Starts the built konchoida-render the way a user's shell does, for the tests that hold the
// tool as a black box. Under a cross build it runs in the target's emulator, as the tests do,
// where a fork of a Qt process cannot start the tool but the shell can.

#include <filesystem>
#include <string>
#include <vector>

namespace konchoida::test {

struct ToolRun
{
    int exitCode = -1; // -1: ended by a signal, or never started
    std::string out;   // standard output, when it was read back
    std::string err;
};

struct ToolOptions
{
    // Where standard output goes, as the shell's redirection names it ("/dev/full", "&-");
    // empty: into a file read back into ToolRun::out.
    std::string stdoutTo;
    // What runs the tool, as setpriv or strace do.
    std::vector<std::string> prefix;
    // Standard output a pipe whose reader has gone before the tool starts, SIGPIPE ignored.
    bool closedPipe = false;
    // Another copy of the tool to run; empty: the built one.
    std::string tool;
    // A command that reads standard output through a pipe, as `head -c 10`, with SIGPIPE as a
    // shell leaves it; the exit code is the tool's (141 when SIGPIPE ended it).
    std::string pipeTo;
};

// The built tool's file.
std::string renderToolFile();

// Runs the tool in `dir` with `args`; standard input is empty.
ToolRun runRenderTool(const std::filesystem::path &dir, const std::vector<std::string> &args,
                      const ToolOptions &options = {});

// Single-quoted for the shell.
std::string shellQuoted(const std::string &text);

} // namespace konchoida::test
