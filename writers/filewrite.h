// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

namespace konchoida {

// Writes the bytes to `path`. A regular file (new, or reached through a link) gets a complete
// temporary file beside it that replaces it only once written and synced, with the old file's
// permissions; on failure the target is left as it was and no temporary file stays. A device
// or a pipe is written directly. When the folder refuses the temporary file but the existing
// file is writable, the file is overwritten in place, which is not atomic. An existing file
// that is not writable is not replaced. Returns 0, or the system's error number of the failure.
int writeFileSafely(const std::string &path, const char *data, std::size_t size);

// Writes all the bytes to an open descriptor, for instance standard output; returns 0 or the
// error number.
int writeAll(int fd, const char *data, std::size_t size);

} // namespace konchoida
