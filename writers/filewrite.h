// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "writeresult.h"

#include <cstddef>
#include <string>

namespace konchoida {

// Writes the bytes to `path`. A regular file (new, or reached through a link) gets a complete
// temporary file beside it that replaces it only once written and synced, with the old file's
// permissions; on failure the target is left as it was and no temporary file stays. The
// temporary file has no name until it takes the target's (O_TMPFILE), so a signal at any moment
// leaves nothing behind; where the file system offers no such file, a named one is used, which
// the handlers of cleanUpOnTerminatingSignals() remove. A device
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

// For tests: what writeFileSafely() does at its critical points.
struct FileWriteTestHooks
{
    bool withoutUnnamedFiles = false; // act as on a file system without O_TMPFILE
    void (*beforeSync)() = nullptr;   // called with the data written, before it is synced
};
void setFileWriteTestHooks(const FileWriteTestHooks &hooks);

} // namespace konchoida
