// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "writeresult.h"

#include <cerrno>
#include <utility>

namespace konchoida {

namespace {

// A full disk is its own case wherever it is met; a failing device or a file grown past the
// limit breaks a write off even when met while creating.
WriteFailure systemFailure(int errnum, WriteFailure stage)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return WriteFailure::NoSpace;
    case EFBIG:
    case EIO:
        return WriteFailure::Writing;
    default:
        return stage;
    }
}

} // namespace

WriteResult WriteResult::unknownFormat(FormatKind kind, std::string name)
{
    WriteResult result(WriteFailure::UnknownFormat);
    result.m_formatKind = kind;
    result.m_detail = std::move(name);
    return result;
}

WriteResult WriteResult::encoding(EncodingProblem problem, std::string detail, int code)
{
    WriteResult result(WriteFailure::Encoding);
    result.m_problem = problem;
    result.m_detail = std::move(detail);
    result.m_code = code;
    return result;
}

WriteResult WriteResult::tooManyFrames(std::int64_t frames, std::int64_t limit)
{
    WriteResult result = encoding(EncodingProblem::TooManyFrames);
    result.m_frames = frames;
    result.m_limit = limit;
    return result;
}

WriteResult WriteResult::cancelled()
{
    return WriteResult(WriteFailure::Cancelled);
}

WriteResult WriteResult::creating(int errnum)
{
    WriteResult result(systemFailure(errnum, WriteFailure::Creating));
    result.m_errnum = errnum;
    return result;
}

WriteResult WriteResult::writing(int errnum)
{
    WriteResult result(systemFailure(errnum, WriteFailure::Writing));
    result.m_errnum = errnum;
    return result;
}

WriteResult &WriteResult::atPath(const std::string &path)
{
    m_path = path;
    return *this;
}

} // namespace konchoida
