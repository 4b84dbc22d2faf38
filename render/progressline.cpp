// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressline.h"

#include "tooltexts.h"

#include <chrono>
#include <cmath>
#include <ostream>

namespace konchoida {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ProgressLine::ProgressLine(std::ostream &out, bool enabled, std::function<double()> now)
    : m_out(out), m_enabled(enabled), m_now(now ? std::move(now) : steadySeconds)
{
    if (m_enabled)
        m_start = m_now();
}

void ProgressLine::update(std::int64_t done, std::int64_t total)
{
    if (!m_enabled || total <= 0 || done <= 0)
        return;
    const double now = m_now();
    const double elapsed = now - m_start;
    if (elapsed < 1.0 || (m_lastDrawn >= 0 && now - m_lastDrawn < 0.1))
        return;
    m_lastDrawn = now;
    const double share = static_cast<double>(done) / static_cast<double>(total);
    const auto percent = static_cast<int>(share * 100);
    std::string line = texts::progress(percent, elapsed / share - elapsed);
    const std::size_t length = line.size();
    // Spaces wipe what a longer earlier line left behind.
    if (length < m_shownLength)
        line.append(m_shownLength - length, ' ');
    m_shownLength = length;
    m_out << '\r' << line << std::flush;
}

void ProgressLine::finish()
{
    if (m_shownLength == 0)
        return;
    m_out << '\r' << std::string(m_shownLength, ' ') << '\r' << std::flush;
    m_shownLength = 0;
}

} // namespace konchoida
