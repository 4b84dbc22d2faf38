// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filewrite.h"

#include "filetarget.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace konchoida {

namespace {

// The signals that end the program and that it cleans up after.
constexpr int kTerminatingSignals[] = {SIGTERM, SIGINT, SIGHUP};

FileWriteTestHooks g_hooks;

// The named temporary file of a write in progress, for the signal handler to remove: its folder's
// descriptor and its name there. Set and cleared only while those signals are blocked, so the
// handler never sees half a name.
char g_pendingName[NAME_MAX + 1];
volatile std::sig_atomic_t g_pendingFolder = -1;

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

void atStep(FileWriteStep step)
{
    if (g_hooks.atStep)
        g_hooks.atStep(step);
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

// The name under /proc of an open descriptor, which opens the very file it holds.
std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// A device or a pipe, held open as `file` (O_PATH): written where it is, as a shell's redirection
// would, never replaced. Opened again through the descriptor, so that it is the file looked at.
WriteResult writeDirectly(const FileDescriptor &file, const struct stat &seen,
                          const std::string &path, const char *data, std::size_t size)
{
    int fd = ::open(descriptorPath(file.get()).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
        // Without /proc: by name, and only when it is still the same file.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        struct stat opened
        {
        };
        if (fd >= 0 && (::fstat(fd, &opened) != 0 || !sameFile(opened, seen))) {
            ::close(fd);
            return WriteResult::creating(kTargetChanged);
        }
    }
    if (fd < 0)
        return WriteResult::creating(errno);
    const int failure = closeFile(fd, writeAll(fd, data, size).errnum());
    return failure == 0 ? WriteResult() : WriteResult::writing(failure);
}

// Overwrites the file without truncating it first, so that the old blocks are reused and a full
// disk is met as late as possible; the tail is cut off at the end. Only the file looked at.
WriteResult writeInPlace(const FileTarget &target, const char *data, std::size_t size)
{
    const int fd = ::openat(target.folder.get(), target.name.c_str(),
                            O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return WriteResult::creating(errno == ELOOP ? kTargetChanged : errno);
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) != 0 || !sameFile(opened, target.status)) {
        ::close(fd);
        return WriteResult::creating(kTargetChanged);
    }
    int failure = writeAll(fd, data, size).errnum();
    if (failure == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        failure = errno;
    if (failure == 0)
        failure = syncFile(fd);
    failure = closeFile(fd, failure);
    return failure == 0 ? WriteResult() : WriteResult::writing(failure);
}

// A name for a temporary file beside the target; short, so that a target whose name is just
// within the limit still gets one.
std::string temporaryName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        std::random_device{}() ^ static_cast<unsigned>(::getpid())));
    std::string name = kTemporaryPrefix;
    for (std::size_t k = 0; k < kTemporaryLetters; ++k)
        name += letters[generator() % (sizeof letters - 1)];
    return name;
}

// Tries new temporary names until `make` does not fail with EEXIST; `make` returns -1 and sets
// errno on failure.
template <typename Make> int withFreshName(std::string &name, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName();
        const int result = make(name);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

// Called with the terminating signals blocked.
void registerPending(int folder, const std::string &name)
{
    std::memcpy(g_pendingName, name.c_str(), name.size() + 1);
    g_pendingFolder = folder;
}

// Creates a new, empty file without a name in the folder, with the permissions a new file gets
// there (the umask applies), which no signal can leave behind; -1 when the file system cannot.
int createUnnamed(int folder)
{
    if (g_hooks.withoutUnnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Whether a failure of O_TMPFILE says only that the file system does not offer it.
bool unnamedUnsupported(int errnum)
{
    return errnum == EOPNOTSUPP || errnum == EISDIR || errnum == EINVAL;
}

// Creates a new, empty temporary file of a name not yet taken in the folder, as createUnnamed()
// does, registered for the signal handler to remove; returns its descriptor or -1.
int createNamed(int folder, std::string &name)
{
    const TerminatingSignalsBlocked blocked;
    const int fd = withFreshName(name, [folder](const std::string &candidate) {
        return ::openat(folder, candidate.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    });
    if (fd >= 0)
        registerPending(folder, name);
    return fd;
}

// Gives the unnamed file open as `fd` the name `to` in the folder; fails with EEXIST when it is
// taken.
int linkUnnamed(int fd, int folder, const std::string &to)
{
    if (::linkat(AT_FDCWD, descriptorPath(fd).c_str(), folder, to.c_str(), AT_SYMLINK_FOLLOW) ==
        0)
        return 0;
    // Without /proc, the descriptor itself; that needs a privilege on older kernels.
    if (errno != ENOENT)
        return -1;
    return ::linkat(fd, "", folder, to.c_str(), AT_EMPTY_PATH);
}

// Whether the entry `name` in the folder is the file `expected`, not following a link.
bool entryIs(int folder, const std::string &name, const struct stat &expected)
{
    struct stat status
    {
    };
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(status, expected);
}

// Whether what an exchange put under `name` may be removed: the file looked at, or a regular file
// of the same owner and permissions, as another run writing the same file leaves it. A link, or
// a file of anyone else, is someone's swap.
bool displacedIsHarmless(int folder, const std::string &name, const struct stat &expected)
{
    struct stat status
    {
    };
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return sameFile(status, expected) ||
           (S_ISREG(status.st_mode) && status.st_uid == expected.st_uid &&
            status.st_gid == expected.st_gid &&
            (status.st_mode & 07777) == (expected.st_mode & 07777) && status.st_nlink == 1);
}

// Puts the complete temporary file `temporary` over the existing file `name`, looked at as
// `expected`, with the signals blocked. The two names are exchanged, so that what was displaced
// can be looked at: when it is not the file looked at before (someone swapped it meanwhile, for
// a link perhaps), it goes back and the write fails; else it is removed. Nothing but the two
// names in the folder is ever touched.
int replaceExisting(int folder, const std::string &name, const struct stat &expected,
                    const std::string &temporary)
{
    if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system that cannot exchange: look once more, then rename over it.
        if (!entryIs(folder, name, expected))
            return kTargetChanged;
        return ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
    }
    if (displacedIsHarmless(folder, temporary, expected)) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return 0;
    }
    ::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_EXCHANGE);
    return kTargetChanged;
}

// A file that took a new file's name while it was written: another run's write of the same
// file (a regular file of the same user, of one name) is replaced as the file written last;
// anything else is someone's, and the write fails.
bool appearedFromAnotherRun(int folder, const std::string &name, struct stat &appeared)
{
    return ::fstatat(folder, name.c_str(), &appeared, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(appeared.st_mode) && appeared.st_uid == ::geteuid() && appeared.st_nlink == 1;
}

// Puts the complete unnamed file in place: linked under the target's name when that is free,
// else linked under a temporary name and exchanged with the existing file.
WriteResult placeUnnamed(int fd, const FileTarget &target)
{
    const int folder = target.folder.get();
    struct stat expected = target.status;
    if (!target.exists) {
        atStep(FileWriteStep::Placing);
        // Never over a file that appeared meanwhile, unless another run wrote it.
        if (linkUnnamed(fd, folder, target.name) == 0)
            return {};
        const int failure = errno;
        if (failure != EEXIST || !appearedFromAnotherRun(folder, target.name, expected))
            return WriteResult::creating(failure);
    }
    const TerminatingSignalsBlocked blocked;
    std::string temporary;
    if (withFreshName(temporary, [fd, folder](const std::string &name) {
            return linkUnnamed(fd, folder, name);
        }) != 0)
        return WriteResult::creating(errno);
    registerPending(folder, temporary);
    if (target.exists)
        atStep(FileWriteStep::Placing);
    const int failure = replaceExisting(folder, target.name, expected, temporary);
    struct stat own
    {
    };
    if (failure != 0 && ::fstat(fd, &own) == 0 && entryIs(folder, temporary, own))
        ::unlinkat(folder, temporary.c_str(), 0);
    g_pendingFolder = -1;
    return failure == 0 ? WriteResult() : WriteResult::creating(failure);
}

// Puts the complete named temporary file in place, or removes it after a failure, and forgets
// it, with the signals blocked.
WriteResult placeNamed(int fd, const FileTarget &target, const std::string &temporary,
                       WriteResult result)
{
    const int folder = target.folder.get();
    const TerminatingSignalsBlocked blocked;
    if (result.ok()) {
        atStep(FileWriteStep::Placing);
        int failure = 0;
        struct stat expected = target.status;
        if (target.exists) {
            failure = replaceExisting(folder, target.name, expected, temporary);
        } else if (::renameat2(folder, temporary.c_str(), folder, target.name.c_str(),
                               RENAME_NOREPLACE) != 0) {
            failure = errno;
            // A file system without the flag: a link, which never replaces either.
            if ((failure == EINVAL || failure == ENOSYS) &&
                ::linkat(folder, temporary.c_str(), folder, target.name.c_str(), 0) == 0)
                failure = 0;
            else if (failure == EEXIST && appearedFromAnotherRun(folder, target.name, expected))
                failure = replaceExisting(folder, target.name, expected, temporary);
        }
        if (failure != 0)
            result = WriteResult::creating(failure);
    }
    struct stat own
    {
    };
    if (::fstat(fd, &own) == 0 && entryIs(folder, temporary, own))
        ::unlinkat(folder, temporary.c_str(), 0);
    g_pendingFolder = -1;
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
    // What the name reaches as the kernel follows it; a device or a pipe is written there.
    const FileDescriptor named(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat seen
    {
    };
    if (named.valid()) {
        if (::fstat(named.get(), &seen) != 0)
            return WriteResult::creating(errno);
        if (S_ISDIR(seen.st_mode))
            return WriteResult::creating(EISDIR);
        if (!S_ISREG(seen.st_mode))
            return writeDirectly(named, seen, path, data, size);
    } else if (errno != ENOENT) {
        return WriteResult::creating(errno);
    }
    atStep(FileWriteStep::Opened);

    // A regular file or none: the folder and the name that the new file takes, found once.
    FileDescriptor folder;
    std::string name;
    if (const int failure = openFolderOf(path, folder, name); failure != 0)
        return WriteResult::creating(failure);
    FileTarget target;
    if (const int failure = resolveTarget(std::move(folder), name, target); failure != 0)
        return WriteResult::creating(failure);
    // Through a link, the walk must end where the kernel did, under its rules for links; with
    // none, the name itself is the target, which another run may have replaced meanwhile.
    if (target.linksFollowed > 0 &&
        (target.exists != named.valid() || (target.exists && !sameFile(target.status, seen))))
        return WriteResult::creating(kTargetChanged);
    // A regular file swapped for a device or a pipe meanwhile is not replaced either.
    if (target.exists && !S_ISREG(target.status.st_mode))
        return WriteResult::creating(kTargetChanged);
    // A file its owner made read-only stays as it is, as it would for any other writer.
    if (target.exists &&
        ::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return WriteResult::creating(errno);
    atStep(FileWriteStep::Resolved);

    removeStaleTemporaryFiles(target.folder.get(), g_hooks.staleAfterSeconds);
    // An unnamed file where the file system offers one, else a named one the handlers remove.
    std::string temporary;
    int fd = createUnnamed(target.folder.get());
    const bool unnamed = fd >= 0;
    if (!unnamed && unnamedUnsupported(errno))
        fd = createNamed(target.folder.get(), temporary);
    if (fd < 0) {
        const int failure = errno;
        // A folder that takes no new file may still hold a file its user may write.
        if (target.exists && (failure == EACCES || failure == EPERM))
            return writeInPlace(target, data, size);
        return WriteResult::creating(failure);
    }
    // Held until the file is in place, so that no other run takes it for one left behind.
    ::flock(fd, LOCK_EX | LOCK_NB);
    WriteResult result;
    // The replacement keeps the permissions of the file it replaces: the one looked at, which
    // the placing below makes sure is the one replaced.
    const struct stat &status = target.status;
    if (target.exists && ::fchmod(fd, status.st_mode & 07777) != 0)
        result = WriteResult::creating(errno);
    if (target.exists && result.ok() &&
        (status.st_uid != ::geteuid() || status.st_gid != ::getegid()))
        (void)!::fchown(fd, status.st_uid, status.st_gid); // only root can, and only it needs to
    if (result.ok())
        result = writeAll(fd, data, size);
    if (result.ok() && g_hooks.beforeSync)
        g_hooks.beforeSync();
    if (result.ok())
        atStep(FileWriteStep::Written);
    if (result.ok())
        if (const int failure = syncFile(fd); failure != 0)
            result = WriteResult::writing(failure);
    if (unnamed && result.ok())
        result = placeUnnamed(fd, target);
    if (!unnamed)
        result = placeNamed(fd, target, temporary, result);
    if (const int failure = closeFile(fd, 0); failure != 0 && result.ok())
        result = WriteResult::writing(failure);
    return result;
}

void removePendingTemporaryFile()
{
    if (g_pendingFolder >= 0)
        ::unlinkat(g_pendingFolder, g_pendingName, 0);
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
