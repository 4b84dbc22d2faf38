// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressline.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace konchoida {
namespace {

// A job watched through a clock the test moves by hand.
struct Watched
{
    double now = 100.0;
    std::ostringstream out;
    ProgressLine line;
    explicit Watched(bool enabled) : line(out, enabled, [this] { return now; }) {}
};

TEST(ProgressLine, AppearsAfterASecondWithShareAndTimeLeft)
{
    const struct
    {
        const char *name;
        bool enabled;
        double after; // seconds from the start
        std::int64_t done;
        std::int64_t total;
        std::string shown; // empty: nothing at all
    } rows[] = {
        {"short job stays silent", true, 0.9, 500, 1000, ""},
        {"quarter after a second", true, 1.0, 250, 1000,
         "\rkonchoida-render: 25 %, zbývá asi 3 s"},
        {"minutes left", true, 2.0, 1, 100, "\rkonchoida-render: 1 %, zbývá asi 3 min 18 s"},
        {"hours left", true, 10.0, 1, 1000, "\rkonchoida-render: 0 %, zbývá asi 2 h 46 min"},
        {"not a terminal", false, 5.0, 250, 1000, ""},
        {"nothing done yet", true, 5.0, 0, 1000, ""},
    };
    for (const auto &row : rows) {
        Watched job(row.enabled);
        job.now += row.after;
        job.line.update(row.done, row.total);
        EXPECT_EQ(job.out.str(), row.shown) << row.name;
    }
}

TEST(ProgressLine, RedrawsAtMostTenTimesASecondAndWipesItself)
{
    Watched job(true);
    job.now += 2.0;
    job.line.update(5, 1000);
    const std::string first = "\rkonchoida-render: 0 %, zbývá asi 6 min 38 s";
    job.now += 0.06;
    job.line.update(990, 1000);
    EXPECT_EQ(job.out.str(), first) << "redrawn too soon";
    job.now += 0.06;
    job.line.update(990, 1000);
    // The shorter line is padded over the longer one it replaces.
    const std::string second = "\rkonchoida-render: 99 %, zbývá asi 1 s";
    EXPECT_EQ(job.out.str(), first + second + std::string(first.size() - second.size(), ' '));
    job.line.finish();
    EXPECT_EQ(job.out.str().substr(first.size() + first.size()),
              "\r" + std::string(second.size() - 1, ' ') + "\r");
}

// What a child process wrote to standard error, and how it ended, after `body` ran in it.
struct ChildEnd
{
    std::string err;
    int signal = 0;   // the signal that ended it, or 0
    int exitCode = -1;
};

template <class Body> ChildEnd runInChild(Body body)
{
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        body();
        std::cerr.flush();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ChildEnd end;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        end.err.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    return end;
}

void ownHandler(int)
{
    ::write(STDERR_FILENO, "own", 3) < 0 ? ::_exit(8) : ::_exit(7);
}

// ^C while the line shows leaves the shell's prompt on a line of its own, and the program
// still ends as the signal's handler before it would have ended it.
TEST(ProgressLine, ASignalEndsTheShownLineWithANewline)
{
    const std::string shown = "\rkonchoida-render: 25 %, zbývá asi 3 s";
    const struct
    {
        const char *name;
        int signal;
        bool ownHandlerFirst; // the program had a handler of its own before the line
        bool finished;        // the line was wiped before the signal
        std::string err;
        int endSignal;
        int exitCode;
    } rows[] = {
        {"interrupt", SIGINT, false, false, shown + "\n", SIGINT, -1},
        {"termination", SIGTERM, false, false, shown + "\n", SIGTERM, -1},
        {"hang-up", SIGHUP, false, false, shown + "\n", SIGHUP, -1},
        {"earlier handler still runs", SIGINT, true, false, shown + "\nown", 0, 7},
        {"wiped line needs no newline", SIGINT, false, true,
         shown + "\r" + std::string(shown.size() - 1, ' ') + "\r", SIGINT, -1},
    };
    for (const auto &row : rows) {
        const ChildEnd end = runInChild([&row] {
            if (row.ownHandlerFirst)
                std::signal(row.signal, ownHandler);
            double now = 0;
            ProgressLine line(std::cerr, true, [&now] { return now; });
            now = 1.0;
            line.update(250, 1000);
            if (row.finished)
                line.finish();
            std::cerr.flush();
            ::raise(row.signal);
        });
        EXPECT_EQ(end.err, row.err) << row.name;
        EXPECT_EQ(end.signal, row.endSignal) << row.name;
        EXPECT_EQ(end.exitCode, row.exitCode) << row.name;
    }
}

} // namespace
} // namespace konchoida
