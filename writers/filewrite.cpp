// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filewrite.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace konchoida {

namespace {

// fsync() on something that cannot be synced (a pipe, some special files) is no failure.
int syncFile(int fd)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

int closeFile(int fd, int failure)
{
    if (::close(fd) != 0 && failure == 0 && errno != EINTR)
        return errno;
    return failure;
}

// The file a path names in the end: a link is followed, so that the link stays a link.
std::string finalPath(const std::string &path, bool exists)
{
    if (exists) {
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                               &std::free);
        return real ? std::string(real.get()) : path;
    }
    // A dangling link: the new file goes where it points.
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return path;
    const std::string link(target, static_cast<std::size_t>(length));
    if (link.front() == '/')
        return link;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
}

int writeDirectly(const std::string &path, const char *data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    return closeFile(fd, writeAll(fd, data, size));
}

// Overwrites the file without truncating it first, so that the old blocks are reused and a full
// disk is met as late as possible; the tail is cut off at the end.
int writeInPlace(const std::string &path, const char *data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    int failure = writeAll(fd, data, size);
    if (failure == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        failure = errno;
    if (failure == 0)
        failure = syncFile(fd);
    return closeFile(fd, failure);
}

// Creates a new, empty file of a name not yet taken in `folder` (ending in "/"), with the
// permissions a new file gets there (the umask applies); returns its descriptor or -1.
int createTemporary(const std::string &folder, std::string &name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        std::random_device{}() ^ static_cast<unsigned>(::getpid())));
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A short name, so that a target whose name is just within the limit still gets one.
        name = folder + ".konchoida-";
        for (int k = 0; k < 8; ++k)
            name += letters[generator() % (sizeof letters - 1)];
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int writeFileSafely(const std::string &path, const char *data, std::size_t size)
{
    if (path.empty())
        return ENOENT;
    struct stat status
    {
    };
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && S_ISDIR(status.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(status.st_mode))
        return writeDirectly(path, data, size);
    // A file its owner made read-only stays as it is, as it would for any other writer.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    const std::string target = finalPath(path, exists);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string("./") : target.substr(0, slash + 1);
    std::string temporary;
    const int fd = createTemporary(folder, temporary);
    if (fd < 0) {
        const int failure = errno;
        // A folder that takes no new file may still hold a file its user may write.
        if (exists && (failure == EACCES || failure == EPERM))
            return writeInPlace(target, data, size);
        return failure;
    }
    int failure = 0;
    // The replacement keeps the permissions of the file it replaces.
    if (exists && ::fchmod(fd, status.st_mode & 07777) != 0)
        failure = errno;
    if (exists && failure == 0 && (status.st_uid != ::geteuid() || status.st_gid != ::getegid()))
        (void)!::fchown(fd, status.st_uid, status.st_gid); // only root can, and only it needs to
    if (failure == 0)
        failure = writeAll(fd, data, size);
    if (failure == 0)
        failure = syncFile(fd);
    failure = closeFile(fd, failure);
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(temporary.c_str());
    return failure;
}

} // namespace konchoida
