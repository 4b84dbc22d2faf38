// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rendertool.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace konchoida::test {

namespace fs = std::filesystem;

namespace {

// Returns the file's bytes unchanged. A file that was never created gives an empty string, and a
// failed removal is ignored.
std::string readAndRemove(const fs::path &path)
{
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    std::error_code ignored;
    fs::remove(path, ignored);
    return text;
}

// A wait status is not the exit code itself: on Linux a tool that ends with 74 yields 74 * 256 =
// 18944, from which WEXITSTATUS takes 74. Death by a signal gives -1, as does a failed start.
int exitCodeOf(int status)
{
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a shell command with standard output on a pipe whose reader is already closed.
int runIntoClosedPipe(const std::string &command)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    ::close(ends[0]);
    // The read end is closed before the fork, so the child inherits no reader and its writes to
    // the pipe fail from the first one.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = -1;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return status;
}

// Runs a bash command with SIGPIPE at its default, whatever the test's own disposition.
int runWithDefaultSigpipe(const std::string &command)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // An ignored signal stays ignored across exec, and a non-interactive shell cannot reset
        // it, so this must come before execl.
        std::signal(SIGPIPE, SIG_DFL);
        ::execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = -1;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return status;
}

} // namespace

std::string shellQuoted(const std::string &text)
{
    // Inside single quotes only the quote itself is special, so it closes the string, adds an
    // escaped quote and reopens: a'b becomes 'a'\''b'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string renderToolFile()
{
    return KONCHOIDA_RENDER_PATH;
}

ToolRun runRenderTool(const fs::path &dir, const std::vector<std::string> &args,
                      const ToolOptions &options)
{
    // The captured streams stay out of `dir`, whose contents the tests check.
    static std::atomic<int> runs{0};
    // The process id keeps test programs running at once apart, the counter the runs within one
    // program.
    const std::string stem =
        "konchoida-tool-" + std::to_string(::getpid()) + "-" + std::to_string(runs++);
    const fs::path out = fs::temp_directory_path() / (stem + ".out");
    const fs::path err = fs::temp_directory_path() / (stem + ".err");

    std::string command = "cd " + shellQuoted(dir.string()) + " &&";
    // The ignored SIGPIPE passes through exec to the tool, which replaces the shell, so the status
    // waited for is the tool's own.
    if (options.closedPipe)
        command += " trap '' PIPE && exec";
    for (const std::string &word : options.prefix)
        command += " " + shellQuoted(word);
    // The emulator, if any, comes first and unquoted: it may carry options of its own.
    const std::string emulator = KONCHOIDA_RENDER_EMULATOR;
    if (!emulator.empty())
        command += " " + emulator;
    command += " " + shellQuoted(options.tool.empty() ? renderToolFile() : options.tool);
    for (const std::string &arg : args)
        command += " " + shellQuoted(arg);
    const bool piped = !options.pipeTo.empty();
    // A given stdoutTo goes in unquoted, since a quoted "&-" would name a file instead of closing
    // the stream.
    if (!options.closedPipe && !piped)
        command += " >" + (options.stdoutTo.empty() ? shellQuoted(out.string()) : options.stdoutTo);
    command += " 2>" + shellQuoted(err.string()) + " </dev/null";
    // A pipeline's own status is that of its last command; PIPESTATUS[0], a bash array, holds the
    // tool's.
    if (piped)
        command += " | " + options.pipeTo + " >/dev/null; exit ${PIPESTATUS[0]}";

    const int status = options.closedPipe ? runIntoClosedPipe(command)
                       : piped            ? runWithDefaultSigpipe(command)
                                          : std::system(command.c_str());
    ToolRun run;
    run.exitCode = exitCodeOf(status);
    if (!options.closedPipe && !piped && options.stdoutTo.empty())
        run.out = readAndRemove(out);
    run.err = readAndRemove(err);
    return run;
}

} // namespace konchoida::test
