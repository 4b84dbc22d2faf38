// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressline.h"

#include "tooltexts.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <ostream>
#include <unistd.h>

namespace konchoida {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The signals that end the tool while a user watches: ^C, a closed terminal, kill.
constexpr int kEndingSignals[] = {SIGINT, SIGHUP, SIGTERM};
constexpr std::size_t kSignalCount = std::size(kEndingSignals);

// Whether a line stands unfinished on the terminal; and the actions the handler replaced,
// written only while it is not installed.
volatile std::sig_atomic_t g_lineShown = 0;
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount] = {};

void endLineOnSignal(int signal, siginfo_t *info, void *context)
{
    if (g_lineShown) {
        g_lineShown = 0;
        const char newline = '\n';
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, &newline, 1);
    }
    for (std::size_t k = 0; k < kSignalCount; ++k) {
        if (kEndingSignals[k] != signal)
            continue;
        const struct sigaction &previous = g_previous[k];
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        } else {
            // The default action once this handler returns: the signal stays blocked until
            // then, and the program ends by it, as the shell expects.
            ::sigaction(signal, &previous, nullptr);
            ::raise(signal);
        }
    }
}

void installSignalHandlers()
{
    for (std::size_t k = 0; k < kSignalCount; ++k) {
        if (g_installed[k] || ::sigaction(kEndingSignals[k], nullptr, &g_previous[k]) != 0)
            continue;
        // An ignored signal (nohup, a background job) stays ignored.
        if (!(g_previous[k].sa_flags & SA_SIGINFO) && g_previous[k].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_sigaction = endLineOnSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        g_installed[k] = ::sigaction(kEndingSignals[k], &action, nullptr) == 0;
    }
}

void restoreSignalHandlers()
{
    g_lineShown = 0;
    for (std::size_t k = 0; k < kSignalCount; ++k)
        if (g_installed[k]) {
            ::sigaction(kEndingSignals[k], &g_previous[k], nullptr);
            g_installed[k] = false;
        }
}

} // namespace

ProgressLine::~ProgressLine()
{
    if (m_enabled)
        restoreSignalHandlers();
}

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
    if (m_shownLength == 0)
        installSignalHandlers();
    m_shownLength = length;
    m_out << '\r' << line << std::flush;
    g_lineShown = 1;
}

void ProgressLine::finish()
{
    if (m_shownLength == 0)
        return;
    m_out << '\r' << std::string(m_shownLength, ' ') << '\r' << std::flush;
    m_shownLength = 0;
    restoreSignalHandlers();
}

} // namespace konchoida
