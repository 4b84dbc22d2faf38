// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formatkind.h"

#include <cstdint>
#include <string>

namespace konchoida {

// What a write failed at. The tool maps it to its exit code, the window to its box; the
// writers' texts word it (texts::writeFailureReason()).
enum class WriteFailure {
    None,
    UnknownFormat, // no format of that name, or one of another kind
    Encoding,      // the picture could not be encoded, before any system call
    Cancelled,     // the user stopped it
    Creating,      // the file could not be created or replaced
    Writing,       // writing broke off part-way
    NoSpace,       // the disk is full or the quota used up
};

// Why an encoder failed.
enum class EncodingProblem {
    None,
    EmptyPicture,         // a canvas of no pixels
    EmptyOutput,          // the encoder gave no bytes
    ColourOutsidePalette, // a colour the program's palette formats cannot hold
    TooManyFrames,        // an animation longer than the frame limit
    LibraryVersion,       // the library is not the version built against
    CannotBegin,          // the format's writer could not start: its title in detail()
    Library,              // the library failed: its own message or code in detail() and code()
};

// The outcome of encoding or writing a file: success, or what failed with the system's error
// number, the library's detail and the file's path. No text: the texts files word it.
class WriteResult
{
public:
    WriteResult() = default; // success

    static WriteResult unknownFormat(FormatKind kind, std::string name);
    static WriteResult encoding(EncodingProblem problem, std::string detail = {}, int code = 0);
    static WriteResult tooManyFrames(std::int64_t frames, std::int64_t limit);
    static WriteResult cancelled();
    // A system call failed while opening, creating or replacing the file (errnum 0: it stopped
    // short without one); a full disk and a failing device count as a write that broke off.
    static WriteResult creating(int errnum);
    // A system call failed while writing the data (errnum 0: a write that took no byte).
    static WriteResult writing(int errnum);

    bool ok() const { return m_failure == WriteFailure::None; }
    WriteFailure failure() const { return m_failure; }
    EncodingProblem problem() const { return m_problem; }
    int errnum() const { return m_errnum; }
    FormatKind formatKind() const { return m_formatKind; }
    // The format's name, or the library's own message.
    const std::string &detail() const { return m_detail; }
    int code() const { return m_code; }
    std::int64_t frames() const { return m_frames; }
    std::int64_t limit() const { return m_limit; }
    // The file it is about; "-" is standard output; empty until a writer names it.
    const std::string &path() const { return m_path; }
    WriteResult &atPath(const std::string &path);

private:
    explicit WriteResult(WriteFailure failure) : m_failure(failure) {}

    WriteFailure m_failure = WriteFailure::None;
    EncodingProblem m_problem = EncodingProblem::None;
    int m_errnum = 0;
    FormatKind m_formatKind = FormatKind::Raster;
    std::string m_detail;
    int m_code = 0;
    std::int64_t m_frames = 0;
    std::int64_t m_limit = 0;
    std::string m_path;
};

} // namespace konchoida
