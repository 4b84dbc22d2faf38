// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filewrite.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace konchoida {

namespace {

// The signals that end the program and that it cleans up after.
constexpr int kTerminatingSignals[] = {SIGTERM, SIGINT, SIGHUP};

FileWriteTestHooks g_hooks;

// The named temporary file of a write in progress, for the signal handler to remove. Set and
// cleared only while those signals are blocked, so the handler never sees half a name.
char g_pendingName[PATH_MAX];
volatile std::sig_atomic_t g_pending = 0;

// Blocks the terminating signals for its lifetime: what happens meanwhile happens whole.
class TerminatingSignalsBlocked
{
public:
    TerminatingSignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kTerminatingSignals)
            sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~TerminatingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    TerminatingSignalsBlocked(const TerminatingSignalsBlocked &) = delete;
    TerminatingSignalsBlocked &operator=(const TerminatingSignalsBlocked &) = delete;

private:
    sigset_t m_old;
};

void removePendingAndDie(int signal)
{
    removePendingTemporaryFile();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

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

WriteResult writeDirectly(const std::string &path, const char *data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return WriteResult::creating(errno);
    const int failure = closeFile(fd, writeAll(fd, data, size).errnum());
    return failure == 0 ? WriteResult() : WriteResult::writing(failure);
}

// Overwrites the file without truncating it first, so that the old blocks are reused and a full
// disk is met as late as possible; the tail is cut off at the end.
WriteResult writeInPlace(const std::string &path, const char *data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return WriteResult::creating(errno);
    int failure = writeAll(fd, data, size).errnum();
    if (failure == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        failure = errno;
    if (failure == 0)
        failure = syncFile(fd);
    failure = closeFile(fd, failure);
    return failure == 0 ? WriteResult() : WriteResult::writing(failure);
}

// A name in `folder` (ending in "/") for a temporary file beside the target; short, so that a
// target whose name is just within the limit still gets one.
std::string temporaryName(const std::string &folder)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        std::random_device{}() ^ static_cast<unsigned>(::getpid())));
    std::string name = folder + ".konchoida-";
    for (int k = 0; k < 8; ++k)
        name += letters[generator() % (sizeof letters - 1)];
    return name;
}

// Tries new temporary names until `make` does not fail with EEXIST; `make` returns -1 and sets
// errno on failure.
template <typename Make>
int withFreshName(const std::string &folder, std::string &name, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        const int result = make(name);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

void registerPending(const std::string &name)
{
    if (name.size() < sizeof g_pendingName) {
        std::memcpy(g_pendingName, name.c_str(), name.size() + 1);
        g_pending = 1;
    }
}

// Creates a new, empty file without a name in `folder`, with the permissions a new file gets
// there (the umask applies), which no signal can leave behind; -1 when the file system cannot.
int createUnnamed(const std::string &folder)
{
    if (g_hooks.withoutUnnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Whether a failure of O_TMPFILE says only that the file system does not offer it.
bool unnamedUnsupported(int errnum)
{
    return errnum == EOPNOTSUPP || errnum == EISDIR || errnum == EINVAL;
}

// Creates a new, empty temporary file of a name not yet taken in `folder`, as createUnnamed()
// does, registered for the signal handler to remove; returns its descriptor or -1.
int createNamed(const std::string &folder, std::string &name)
{
    const TerminatingSignalsBlocked blocked;
    const int fd = withFreshName(folder, name, [](const std::string &candidate) {
        return ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                      0666);
    });
    if (fd >= 0)
        registerPending(name);
    return fd;
}

// Gives the unnamed file open as `fd` the name `to`; fails with EEXIST when it is taken.
int linkUnnamed(int fd, const std::string &to)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Without /proc, the descriptor itself; that needs a privilege on older kernels.
    if (errno != ENOENT)
        return -1;
    return ::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH);
}

// Puts the complete unnamed file in place of `target`: linked there when the name is free,
// else linked beside it and renamed over it, the two with the signals blocked, so that no
// signal leaves the temporary name behind.
WriteResult placeUnnamed(int fd, const std::string &folder, const std::string &target)
{
    if (linkUnnamed(fd, target) == 0)
        return {};
    if (errno != EEXIST)
        return WriteResult::creating(errno);
    const TerminatingSignalsBlocked blocked;
    std::string temporary;
    if (withFreshName(folder, temporary,
                      [fd](const std::string &name) { return linkUnnamed(fd, name); }) != 0)
        return WriteResult::creating(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return WriteResult::creating(failure);
    }
    return {};
}

// Renames the named temporary file over the target, or removes it after a failure, and
// forgets it, with the signals blocked.
WriteResult placeNamed(const std::string &temporary, const std::string &target, WriteResult result)
{
    const TerminatingSignalsBlocked blocked;
    if (result.ok() && ::rename(temporary.c_str(), target.c_str()) != 0)
        result = WriteResult::creating(errno);
    if (!result.ok())
        ::unlink(temporary.c_str());
    g_pending = 0;
    return result;
}

} // namespace

WriteResult writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return WriteResult::writing(errno);
        }
        if (written == 0)
            return WriteResult::writing(EIO);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

WriteResult writeFileSafely(const std::string &path, const char *data, std::size_t size)
{
    if (path.empty())
        return WriteResult::creating(ENOENT);
    struct stat status
    {
    };
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        return WriteResult::creating(errno);
    if (exists && S_ISDIR(status.st_mode))
        return WriteResult::creating(EISDIR);
    if (exists && !S_ISREG(status.st_mode))
        return writeDirectly(path, data, size);
    // A file its owner made read-only stays as it is, as it would for any other writer.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return WriteResult::creating(errno);

    const std::string target = finalPath(path, exists);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string("./") : target.substr(0, slash + 1);
    // An unnamed file where the file system offers one, else a named one the handlers remove.
    std::string temporary;
    int fd = createUnnamed(folder);
    const bool unnamed = fd >= 0;
    if (!unnamed && unnamedUnsupported(errno))
        fd = createNamed(folder, temporary);
    if (fd < 0) {
        const int failure = errno;
        // A folder that takes no new file may still hold a file its user may write.
        if (exists && (failure == EACCES || failure == EPERM))
            return writeInPlace(target, data, size);
        return WriteResult::creating(failure);
    }
    WriteResult result;
    // The replacement keeps the permissions of the file it replaces.
    if (exists && ::fchmod(fd, status.st_mode & 07777) != 0)
        result = WriteResult::creating(errno);
    if (exists && result.ok() && (status.st_uid != ::geteuid() || status.st_gid != ::getegid()))
        (void)!::fchown(fd, status.st_uid, status.st_gid); // only root can, and only it needs to
    if (result.ok())
        result = writeAll(fd, data, size);
    if (result.ok() && g_hooks.beforeSync)
        g_hooks.beforeSync();
    if (result.ok())
        if (const int failure = syncFile(fd); failure != 0)
            result = WriteResult::writing(failure);
    if (unnamed && result.ok())
        result = placeUnnamed(fd, folder, target);
    if (const int failure = closeFile(fd, 0); failure != 0 && result.ok())
        result = WriteResult::writing(failure);
    return unnamed ? result : placeNamed(temporary, target, result);
}

void removePendingTemporaryFile()
{
    if (g_pending)
        ::unlink(g_pendingName);
}

void cleanUpOnTerminatingSignals()
{
    for (const int signal : kTerminatingSignals) {
        struct sigaction action
        {
        };
        // A signal the caller ignores (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            continue;
        action = {};
        action.sa_handler = removePendingAndDie;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void setFileWriteTestHooks(const FileWriteTestHooks &hooks)
{
    g_hooks = hooks;
}

} // namespace konchoida
