// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "writeresult.h"

#include <cerrno>
#include <cstddef>
#include <string>

namespace konchoida {

// Writes the bytes to `path`. A regular file (new, or reached through a link) gets a complete
// temporary file beside it that replaces it only once written and synced, with the old file's
// permissions; on failure the target is left as it was and no temporary file stays. The name is
// resolved once, to a folder held open and a name in it, and every later step goes through that
// folder without following a link: a file swapped meanwhile (for a link to another file, say)
// makes the write fail with kTargetChanged and is left as it is, and no other file changes. The
// temporary file has no name until it takes the target's (O_TMPFILE), except for the moment
// between a link and the exchange with an existing file; where the file system offers no such
// file, a named one is used, which the handlers of cleanUpOnTerminatingSignals() remove. What
// SIGKILL leaves there, a later write into the same folder removes once a minute old. A device
// or a pipe is written directly. When the folder refuses the temporary file but the existing
// file is writable, the file is overwritten in place, which is not atomic. An existing file
// that is not writable is not replaced.
WriteResult writeFileSafely(const std::string &path, const char *data, std::size_t size);

// Writes all the bytes to an open descriptor, for instance standard output.
WriteResult writeAll(int fd, const char *data, std::size_t size);

// Makes SIGTERM, SIGINT and SIGHUP remove a named temporary file of a write in progress before
// they end the program as they would have; a signal that is ignored stays ignored.
void cleanUpOnTerminatingSignals();
// Removes that file; safe in a signal handler.
void removePendingTemporaryFile();

// The error number of a write that found the file swapped for another between its steps (for a
// link, say): it stops without touching either.
constexpr int kTargetChanged = ECANCELED;

// A temporary file that SIGKILL left is removed by a later write into its folder once it has
// been untouched this long (a write in progress also holds it locked).
constexpr long kStaleTemporaryAfterSeconds = 60;

// The steps of writeFileSafely() between which another process could swap the file.
enum class FileWriteStep {
    Opened,   // the name followed by the kernel
    Resolved, // the folder and the name that the new file takes found, the file looked at
    Written,  // the temporary file written, not yet synced
    Placing,  // just before the temporary file takes the name
};

// For tests: what writeFileSafely() does at its critical points.
struct FileWriteTestHooks
{
    bool withoutUnnamedFiles = false;        // act as on a file system without O_TMPFILE
    void (*beforeSync)() = nullptr;          // called with the data written, before it is synced
    void (*atStep)(FileWriteStep) = nullptr; // called at each step
    long staleAfterSeconds = kStaleTemporaryAfterSeconds;
};
void setFileWriteTestHooks(const FileWriteTestHooks &hooks);

} // namespace konchoida
