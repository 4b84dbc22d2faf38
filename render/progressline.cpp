// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressline.h"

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

// "12 s", "3 min 05 s", "2 h 07 min".
std::string duration(double seconds)
{
    const auto whole = static_cast<std::int64_t>(std::ceil(seconds));
    // Padded in place: GCC 12 warns (-Wrestrict, falsely) on "0" + std::to_string(v).
    auto two = [](std::int64_t v) {
        std::string digits = std::to_string(v);
        if (digits.size() < 2)
            digits.insert(digits.begin(), '0');
        return digits;
    };
    if (whole < 60)
        return std::to_string(whole) + " s";
    if (whole < 3600)
        return std::to_string(whole / 60) + " min " + two(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + two(whole / 60 % 60) + " min";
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
    std::string line = "konchoida-render: " + std::to_string(percent) + " %, zbývá asi " +
                       duration(elapsed / share - elapsed);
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
