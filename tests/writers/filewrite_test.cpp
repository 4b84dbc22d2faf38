// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filewrite.h"

#include "tempdirtest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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
                EXPECT_EQ(folderEntries(m_dir), existing ? std::vector<std::string>{"picture.ppm"}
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

// Eight runs writing the same file at once, new or existing, each of them a swap for the
// others: every one succeeds, the file is one run's whole picture, and nothing else is left.
TEST_F(FileWriteTest, RunsWritingTheSameFileAtOnceAllSucceed)
{
    for (const bool unnamed : {true, false})
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") +
                         (existing ? ", existing" : ", new"));
            const fs::path path = m_dir / "picture.ppm";
            if (existing)
                std::ofstream(path) << "the old picture";
            std::vector<pid_t> children;
            for (int run = 0; run < 8; ++run) {
                const pid_t child = ::fork();
                if (child == 0) {
                    setFileWriteTestHooks({!unnamed, nullptr, nullptr});
                    const std::string data(10000, static_cast<char>('a' + run));
                    const WriteResult result = writeFileSafely(path.string(), data.data(), data.size());
                    ::_exit(result.ok() ? 0 : 10 + result.errnum());
                }
                children.push_back(child);
            }
            for (const pid_t child : children) {
                int status = 0;
                ::waitpid(child, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            EXPECT_EQ(folderEntries(m_dir), std::vector<std::string>{"picture.ppm"});
            std::ifstream in(path);
            const std::string written(std::istreambuf_iterator<char>(in), {});
            ASSERT_EQ(written.size(), 10000u);
            EXPECT_EQ(written, std::string(10000, written[0]));
            fs::remove(path);
        }
}

std::optional<FileWriteStep> g_killAt;

void killAtStep(FileWriteStep step)
{
    if (g_killAt == step)
        std::raise(SIGKILL);
}

// SIGKILL, which no handler sees, can leave a named temporary file: with an unnamed one only
// between its link and the exchange with an existing file, with a named one at any moment. The
// next write into the folder removes it once stale, and leaves alone what is not its own to
// remove: a fresh one, one locked by a write in progress, another name, a link.
TEST_F(FileWriteTest, AKilledWriteLeavesATemporaryFileThatTheNextWriteRemoves)
{
    struct Case
    {
        const char *name;
        bool unnamed;
        FileWriteStep step;
        bool leaves;
    };
    const Case cases[] = {
        {"unnamedWritten", true, FileWriteStep::Written, false},
        {"unnamedPlacing", true, FileWriteStep::Placing, true},
        {"namedWritten", false, FileWriteStep::Written, true},
        {"namedPlacing", false, FileWriteStep::Placing, true},
    };
    const fs::path path = m_dir / "picture.ppm";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path) << "the old picture";
        const pid_t child = ::fork();
        if (child == 0) {
            g_killAt = c.step;
            setFileWriteTestHooks({!c.unnamed, nullptr, killAtStep});
            const std::string data = "the new picture";
            writeFileSafely(path.string(), data.data(), data.size());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        std::vector<std::string> left = folderEntries(m_dir);
        EXPECT_EQ(left.size(), c.leaves ? 2u : 1u);
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");

        // Not yet stale: the next write leaves it.
        setFileWriteTestHooks({});
        const std::string data = "the next picture";
        ASSERT_TRUE(writeFileSafely(path.string(), data.data(), data.size()).ok());
        EXPECT_EQ(folderEntries(m_dir).size(), left.size());
        // Stale: removed.
        setFileWriteTestHooks({false, nullptr, nullptr, 0});
        ASSERT_TRUE(writeFileSafely(path.string(), data.data(), data.size()).ok());
        EXPECT_EQ(folderEntries(m_dir), std::vector<std::string>{"picture.ppm"});
        setFileWriteTestHooks({});
        fs::remove(path);
    }

    // What looks like one but is not the program's to remove.
    std::ofstream(m_dir / ".konchoida-locked1") << "a write in progress";
    const int locked = ::open((m_dir / ".konchoida-locked1").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    std::ofstream(m_dir / ".konchoida-short") << "another name";
    std::ofstream(m_dir / ".konchoida-toolong12") << "another name";
    fs::create_symlink("picture.ppm", m_dir / ".konchoida-aLink123");
    setFileWriteTestHooks({false, nullptr, nullptr, 0});
    const std::string data = "a picture";
    ASSERT_TRUE(writeFileSafely(path.string(), data.data(), data.size()).ok());
    setFileWriteTestHooks({});
    ::close(locked);
    std::vector<std::string> left = folderEntries(m_dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".konchoida-aLink123", ".konchoida-locked1",
                                              ".konchoida-short", ".konchoida-toolong12",
                                              "picture.ppm"}));
}

// Another user's swap of the named file for a link to a file of the writer's, made between two
// steps of the write, as a neighbour in a shared folder can time it. The writer is root in a
// sticky folder, or an ordinary user in a folder open to all; run without root, both are the
// same user. Whatever the step, the write fails as a swap and leaves every file as the swap
// left it: the link in place, its target's content, permissions and owner unchanged, no
// temporary file.
class FileWriteSwapTest : public TempDirTest
{
protected:
    // What a file is: kind, content or link target, permissions and owner.
    using Entry = std::tuple<char, std::string, unsigned, unsigned, unsigned>;
    using Tree = std::map<std::string, Entry>;

    Tree tree() const
    {
        Tree entries;
        for (const auto &item : fs::recursive_directory_iterator(m_dir)) {
            struct stat status
            {
            };
            ::lstat(item.path().c_str(), &status);
            std::string content;
            char kind = 'd';
            if (S_ISLNK(status.st_mode)) {
                kind = 'l';
                content = fs::read_symlink(item.path()).string();
            } else if (S_ISREG(status.st_mode)) {
                kind = 'f';
                std::ifstream in(item.path());
                content.assign(std::istreambuf_iterator<char>(in), {});
            }
            entries[item.path().lexically_relative(m_dir).string()] = {
                kind, content, status.st_mode & 07777, status.st_uid, status.st_gid};
        }
        return entries;
    }
};

struct SwapScenario
{
    const char *name;
    uid_t writer;      // when run as root
    uid_t neighbour;   // when run as root
    unsigned folderMode;
};

// The step at which the neighbour swaps, and the pipes to it and back.
std::optional<FileWriteStep> g_swapAt;
int g_toNeighbour = -1;
int g_fromNeighbour = -1;

void swapAtStep(FileWriteStep step)
{
    if (g_swapAt != step)
        return;
    char byte = 's';
    ASSERT_EQ(::write(g_toNeighbour, &byte, 1), 1);
    ASSERT_EQ(::read(g_fromNeighbour, &byte, 1), 1);
}

void becomeUser(uid_t user)
{
    if (::geteuid() == 0 && user != 0 && (::setresgid(user, user, user) != 0 ||
                                          ::setresuid(user, user, user) != 0))
        ::_exit(99);
}

TEST_F(FileWriteSwapTest, ALinkSwappedInAtAnyStepChangesNoOtherFile)
{
    const bool root = ::geteuid() == 0;
    const SwapScenario scenarios[] = {
        {"rootInAStickyFolder", 0, 65533, 01777},
        {"ordinaryUserInAFolderOpenToAll", 65534, 65533, 0777},
    };
    const std::optional<FileWriteStep> steps[] = {
        std::nullopt, FileWriteStep::Opened, FileWriteStep::Resolved, FileWriteStep::Written,
        FileWriteStep::Placing};
    for (const SwapScenario &scenario : scenarios)
        for (const bool unnamed : {true, false})
            for (const std::optional<FileWriteStep> &step : steps) {
                SCOPED_TRACE(std::string(scenario.name) + (unnamed ? ", unnamed" : ", named") +
                             ", swap at step " +
                             (step ? std::to_string(static_cast<int>(*step)) : "none"));
                const uid_t writer = root ? scenario.writer : ::geteuid();
                const uid_t neighbour = root ? scenario.neighbour : ::geteuid();
                fs::remove_all(m_dir);
                fs::create_directories(m_dir / "home");
                fs::create_directories(m_dir / "share");
                ::chmod(m_dir.c_str(), 0755);
                const fs::path secret = m_dir / "home" / "secret";
                std::ofstream(secret) << "the writer's secret";
                ::chmod(secret.c_str(), 0600);
                ::chmod((m_dir / "home").c_str(), 0700);
                const fs::path picture = m_dir / "share" / "picture.ppm";
                const fs::path link = m_dir / "share" / "picture.link";
                std::ofstream(picture) << "the neighbour's picture";
                ::chmod(picture.c_str(), 0666);
                fs::create_symlink(secret, link);
                ::chmod((m_dir / "share").c_str(), scenario.folderMode);
                if (root) {
                    ASSERT_EQ(::chown((m_dir / "home").c_str(), writer, writer), 0);
                    ASSERT_EQ(::chown(secret.c_str(), writer, writer), 0);
                    ASSERT_EQ(::chown(picture.c_str(), neighbour, neighbour), 0);
                    ASSERT_EQ(::lchown(link.c_str(), neighbour, neighbour), 0);
                }
                Tree expected = tree();
                if (step) {
                    expected["share/picture.ppm"] = expected["share/picture.link"];
                    expected.erase("share/picture.link");
                }

                int toNeighbour[2];
                int fromNeighbour[2];
                ASSERT_EQ(::pipe(toNeighbour), 0);
                ASSERT_EQ(::pipe(fromNeighbour), 0);
                const pid_t neighbourProcess = ::fork();
                if (neighbourProcess == 0) {
                    becomeUser(neighbour);
                    ::close(toNeighbour[1]);
                    ::close(fromNeighbour[0]);
                    char byte = 0;
                    while (::read(toNeighbour[0], &byte, 1) == 1) {
                        byte = ::rename(link.c_str(), picture.c_str()) == 0 ? 's' : 'f';
                        if (::write(fromNeighbour[1], &byte, 1) != 1)
                            break;
                    }
                    ::_exit(0);
                }
                int result[2];
                ASSERT_EQ(::pipe(result), 0);
                const pid_t writerProcess = ::fork();
                if (writerProcess == 0) {
                    becomeUser(writer);
                    g_swapAt = step;
                    g_toNeighbour = toNeighbour[1];
                    g_fromNeighbour = fromNeighbour[0];
                    setFileWriteTestHooks({!unnamed, nullptr, swapAtStep});
                    const std::string data = "the new picture";
                    const WriteResult written =
                        writeFileSafely(picture.string(), data.data(), data.size());
                    const int outcome[2] = {static_cast<int>(written.failure()), written.errnum()};
                    (void)!::write(result[1], outcome, sizeof outcome);
                    ::_exit(0);
                }
                for (const int fd : {toNeighbour[0], fromNeighbour[1], result[1]})
                    ::close(fd);
                int outcome[2] = {-1, -1};
                EXPECT_EQ(::read(result[0], outcome, sizeof outcome),
                          static_cast<ssize_t>(sizeof outcome));
                int status = 0;
                ::waitpid(writerProcess, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                for (const int fd : {toNeighbour[1], fromNeighbour[0], result[0]})
                    ::close(fd);
                ::waitpid(neighbourProcess, &status, 0);

                const Tree after = tree();
                if (!step) {
                    // Without a swap the write goes through, the picture keeping its mode.
                    EXPECT_EQ(outcome[0], static_cast<int>(WriteFailure::None));
                    ASSERT_TRUE(after.count("share/picture.ppm"));
                    EXPECT_EQ(std::get<1>(after.at("share/picture.ppm")), "the new picture");
                    EXPECT_EQ(std::get<2>(after.at("share/picture.ppm")), 0666u);
                    expected.erase("share/picture.ppm");
                    Tree others = after;
                    others.erase("share/picture.ppm");
                    EXPECT_EQ(others, expected);
                    continue;
                }
                EXPECT_EQ(outcome[0], static_cast<int>(WriteFailure::Creating));
                EXPECT_TRUE(outcome[1] == kTargetChanged || outcome[1] == EACCES) << outcome[1];
                EXPECT_EQ(after, expected);
            }
}

} // namespace
} // namespace konchoida
