// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filewrite.h"

#include "tempdirtest.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace konchoida {
namespace {

namespace fs = std::filesystem;

using FileWriteTest = TempDirTest;

int g_signal = 0;

// Writes `path` in a child process that `signal` reaches with the data written but not yet
// synced, as a user's kill during a slow final write would; returns how the child ended.
int writeInterrupted(const fs::path &path, int signal, bool unnamed)
{
    const pid_t child = ::fork();
    if (child == 0) {
        cleanUpOnTerminatingSignals();
        g_signal = signal;
        setFileWriteTestHooks({!unnamed, [] { std::raise(g_signal); }});
        const std::string data = "the new picture";
        writeFileSafely(path.string(), data.data(), data.size());
        ::_exit(0); // only when the signal did not end it
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::vector<std::string> folderEntries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Whatever the moment, a signal leaves no temporary file, and an existing target as it was:
// with an unnamed file, which has nothing to leave, and with the named one of a file system
// without them, which the handler removes.
TEST_F(FileWriteTest, ASignalDuringTheFinalWriteLeavesNothingBehind)
{
    for (const bool unnamed : {true, false})
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            for (const bool existing : {false, true}) {
                SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + ", signal " +
                             std::to_string(signal) + (existing ? ", existing" : ", new"));
                const fs::path path = m_dir / "picture.ppm";
                if (existing)
                    std::ofstream(path) << "the old picture";
                const int status = writeInterrupted(path, signal, unnamed);
                ASSERT_TRUE(WIFSIGNALED(status)) << status;
                EXPECT_EQ(WTERMSIG(status), signal);
                EXPECT_EQ(folderEntries(m_dir),
                          existing ? std::vector<std::string>{"picture.ppm"}
                                   : std::vector<std::string>{});
                if (existing) {
                    std::ifstream in(path);
                    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                              "the old picture");
                }
                fs::remove(path);
            }
}

// Both ways put the complete file in place, over an existing one or as a new one.
TEST_F(FileWriteTest, BothWaysReplaceTheTarget)
{
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        setFileWriteTestHooks({!unnamed, nullptr});
        const fs::path path = m_dir / "picture.ppm";
        for (const std::string data : {"first", "second, longer"}) {
            ASSERT_TRUE(writeFileSafely(path.string(), data.data(), data.size()).ok());
            std::ifstream in(path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
        }
        EXPECT_EQ(folderEntries(m_dir), std::vector<std::string>{"picture.ppm"});
        fs::remove(path);
    }
    setFileWriteTestHooks({});
}

} // namespace
} // namespace konchoida
