// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The folder's listing and the files' status need the 64-bit interfaces (see CMakeLists.txt).
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace konchoida {

// The array's size includes the closing null, so its length as a name part is sizeof minus one: 11
// characters.
const char kTemporaryPrefix[] = ".konchoida-";

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// The kernel's rule for protected links, kept whatever the system's setting, since the walk
// below reads links itself.
bool mayFollow(int folder, const struct stat &link)
{
    struct stat status
    {
    };
    if (::fstat(folder, &status) != 0)
        return false;
    // Both bits must be set for the owner check to matter: mode 1777 reaches it, while 0755 or
    // 0777 lets the link be followed at once.
    if (!(status.st_mode & S_ISVTX) || !(status.st_mode & S_IWOTH))
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == status.st_uid;
}

int openFolder(int base, const std::string &path, FileDescriptor &folder)
{
    // openat() fails on an empty path, hence ".". An absolute path ignores `base`, so links to
    // absolute targets work through the same call.
    const int fd = ::openat(base, path.empty() ? "." : path.c_str(),
                            O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    folder.reset(fd);
    return 0;
}

// Splits a path into its folder ("" for the current one) and its last component.
void splitPath(const std::string &path, std::string &folder, std::string &name)
{
    // "a/b" gives "a" and "b", "/b" gives "/" and "b", and "a/" gives an empty name, which the
    // callers refuse.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

} // namespace

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // release() empties the source before reset() closes the old descriptor, so the moved one has
    // a single owner.
    if (this != &other)
        reset(other.release());
    return *this;
}

int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

// `fd` must not be the descriptor already held, since that one is closed first.
void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    // Inode numbers are unique only within one device, so both fields must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int openFolderOf(const std::string &path, FileDescriptor &folder, std::string &name)
{
    std::string folderPath;
    splitPath(path, folderPath, name);
    if (name.empty() || name == "." || name == "..")
        return EISDIR;
    return openFolder(AT_FDCWD, folderPath, folder);
}

int resolveTarget(FileDescriptor folder, std::string name, FileTarget &target)
{
    // The first pass has followed no link, so 40 links still reach their target on the 41st pass;
    // one more link ends in ELOOP.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status
        {
        };
        // A missing entry is a valid result, not a failure: a new file can take that name, even at
        // the end of a dangling link.
        if (::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            target = {std::move(folder), std::move(name), false, {}, links};
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            if (S_ISDIR(status.st_mode))
                return EISDIR;
            target = {std::move(folder), std::move(name), true, status, links};
            return 0;
        }
        if (!mayFollow(folder.get(), status))
            return EACCES;
        char link[PATH_MAX];
        // readlinkat() adds no closing null, so the text is bounded by the returned length.
        const ssize_t length = ::readlinkat(folder.get(), name.c_str(), link, sizeof link - 1);
        if (length < 0)
            return errno;
        if (length == 0)
            return ENOENT;
        std::string linkFolder;
        // This overwrites `name` for the next pass. From a link to "../b/c" the walk goes to
        // "../b", relative to the folder holding the link, and looks for "c".
        splitPath(std::string(link, static_cast<std::size_t>(length)), linkFolder, name);
        if (name.empty() || name == "." || name == "..")
            return EISDIR;
        // A separate descriptor, because the old folder must stay open as the base until the next
        // one is opened; the move then closes it.
        FileDescriptor next;
        if (const int failure = openFolder(folder.get(), linkFolder, next); failure != 0)
            return failure;
        folder = std::move(next);
    }
    return ELOOP;
}

bool isTemporaryName(const char *name)
{
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    // The exact length, 11 + 8 = 19, is checked first, so the loop below stays inside the string.
    if (std::strncmp(name, kTemporaryPrefix, prefix) != 0 ||
        std::strlen(name) != prefix + kTemporaryLetters)
        return false;
    for (std::size_t k = prefix; k < prefix + kTemporaryLetters; ++k) {
        const char c = name[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void removeStaleTemporaryFiles(int folder, long staleAfterSeconds)
{
    // An O_PATH descriptor cannot be listed, so the folder is opened again for reading through it.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return; // a folder that cannot be read has nothing this program could have left
    DIR *entries = ::fdopendir(listing);
    // Only a successful fdopendir() takes over the descriptor, which closedir() then closes; after
    // a failure it must be closed here.
    if (!entries) {
        ::close(listing);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat status
        {
        };
        // With a limit of 60, a file changed 59 seconds ago stays and one of 60 goes on to the
        // lock check. A change time in the future gives a negative age and also stays.
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
            now - status.st_ctime < staleAfterSeconds)
            continue;
        // A write in progress holds its temporary file locked.
        const FileDescriptor file(::openat(folder, entry->d_name,
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                                               O_NOCTTY));
        // The name may have passed to another file between the stat and the open, so the checks
        // above hold only if both stats agree.
        struct stat opened
        {
        };
        // The lock is tried last, on the file proven to be the same, and without waiting. Once
        // taken, it lasts until `file` closes at the end of the pass, after the unlink.
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !sameFile(opened, status) ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace konchoida
