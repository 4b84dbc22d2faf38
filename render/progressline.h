// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace konchoida {

// One line on a terminal telling how far a long job has got and about how long it still
// needs. It appears only once the job has run for about a second, so short jobs stay silent.
// One line at a time: the signal handling below is the process's.
class ProgressLine
{
public:
    // `now` gives seconds from any fixed point; by default the steady clock's.
    ProgressLine(std::ostream &out, bool enabled, std::function<double()> now = {});
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // Tells that `done` of `total` steps are done; redraws the line at most ten times a second.
    void update(std::int64_t done, std::int64_t total);
    // Wipes the line, if it was shown, so that later messages start on a clean line.
    void finish();

    // While a line is shown, an interrupt, a hang-up or a termination first ends it with a
    // newline on standard error (where the tool shows it), so that the shell's prompt starts on
    // a line of its own; then the signal goes where it went before: to an earlier handler, or
    // to the default action, which ends the program by that signal.

private:
    std::ostream &m_out;
    bool m_enabled;
    std::function<double()> m_now;
    double m_start = 0;
    double m_lastDrawn = -1;
    std::size_t m_shownLength = 0;
};

} // namespace konchoida
