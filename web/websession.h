// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the module's C functions share: the session behind a handle, the check that a handle is
// live and the guard that keeps C++ exceptions out of the page.

#include "webapi.h"

#include "bytes.h"
#include "curvewording.h"
#include "matherror.h"
#include "messages.h"
#include "pagepicture.h"
#include "session.h"

#include <cstdint>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

struct kc_session
{
    // The page's session keeps a log of what its picture draws, for the animation's worker.
    explicit kc_session(int density) : picture(density) { session.keepDrawLog(); }
    PagePicture picture;
    konchoida::Session session{picture};
    std::string text;              // the last text handed out
    // The last command's, tick's or export's report, worded: the information box's message and
    // the error report's text.
    struct Shown
    {
        std::string message;
        std::string error;
    } report;
    std::int32_t dirty[4] = {};    // the last dirty rectangle: left, top, right, bottom
    konchoida::Bytes bytes;                   // the last export
    std::vector<konchoida::SpokenCurves::Change> changes; // the last kc_take_changes
};

namespace konchoida::web {

using Handle = kc_session;

// The sessions made and not yet freed. A pointer is looked up here before it is used, so that
// a freed, foreign or garbage one is refused without being read.
inline std::unordered_set<const Handle *> &liveSessions()
{
    static std::unordered_set<const Handle *> sessions;
    return sessions;
}

inline bool isLive(const Handle *h)
{
    return h && liveSessions().count(h) != 0;
}

// Runs `body` on a live session: `refused` for any other pointer, and `failed`, with the error
// as the session's report, for a C++ exception, which must not cross into the page.
template <class Result, class Body> Result guarded(Handle *h, Result refused, Result failed,
                                                   Body body)
{
    if (!isLive(h))
        return refused;
    const char *what = nullptr;
    try {
        return body();
    } catch (const std::exception &error) {
        what = error.what();
    } catch (...) {
    }
    try {
        h->bytes.clear();
        h->report = {};
        // The window reports a C++ exception by its own words, with the report's full stop.
        h->report.error = errorReportText(what ? std::string(what) : kUnknownExceptionText);
    } catch (...) {
        // No memory even for the words: the report stays empty, the failure is still told.
    }
    return failed;
}

} // namespace konchoida::web
