// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <sys/stat.h>

namespace konchoida {

// An open descriptor, closed with its owner.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Where a write goes, resolved once: the folder as a descriptor and the name in it, which is no
// link. Every later step goes through the folder's descriptor, so a name swapped for a link
// meanwhile is never followed.
struct FileTarget
{
    FileDescriptor folder; // O_PATH
    std::string name;
    bool exists = false;
    struct stat status
    {
    }; // of the existing file, when there is one
    int linksFollowed = 0;
};

// Whether two stats are of the same file.
bool sameFile(const struct stat &a, const struct stat &b);

// Follows the links from `name` in `folder` to the entry that the file will replace or take the
// name of, as the kernel follows them: a link in a sticky folder that others may write is
// followed only when the follower or the folder's owner owns it. Returns 0 or an errno.
int resolveTarget(FileDescriptor folder, std::string name, FileTarget &target);

// Opens the folder of `path` (O_PATH) and gives the last component; an errno on failure.
int openFolderOf(const std::string &path, FileDescriptor &folder, std::string &name);

// The names of temporary files: ".konchoida-" and eight letters or digits.
extern const char kTemporaryPrefix[];
constexpr std::size_t kTemporaryLetters = 8;
bool isTemporaryName(const char *name);

// Removes the temporary files in `folder` that a write killed with SIGKILL left: the caller's
// own, untouched for `staleAfterSeconds`, and not locked by a write in progress. A write takes a
// name for microseconds (a link before the exchange) or holds a lock on it throughout.
void removeStaleTemporaryFiles(int folder, long staleAfterSeconds);

} // namespace konchoida
