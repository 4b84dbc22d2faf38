// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "closeguard.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <utility>

CloseGuard::CloseGuard(QWidget *window, Question question)
    : QObject(window), m_window(window), m_question(std::move(question))
{
}

bool CloseGuard::closeRequested()
{
    switch (m_state) {
    case State::Closing:
        return true;
    case State::Waiting:
    case State::Asking:
        // The one question is on its way or open; it answers this request too.
        m_closeWanted = true;
        return false;
    case State::Idle:
        break;
    }
    // A box of the program's own is open: the window takes no input until it is answered.
    if (QApplication::activeModalWidget())
        return false;
    m_closeWanted = true;
    queueQuestion();
    return false;
}

void CloseGuard::sessionEndRequested(SessionAnswer answer)
{
    if (m_state == State::Closing) {
        QTimer::singleShot(0, this, [answer] { answer(true); });
        return;
    }
    m_sessionAnswer = std::move(answer);
    if (m_state == State::Idle)
        queueQuestion();
}

void CloseGuard::sessionEndCancelled()
{
    m_sessionAnswer = nullptr;
    if (m_state == State::Waiting && !m_closeWanted)
        m_state = State::Idle;
    else if (m_state == State::Asking)
        m_closeWanted = true;
}

void CloseGuard::endNow()
{
    m_state = State::Closing;
    m_sessionAnswer = nullptr;
    m_window->close();
    // Also out of any box still open, whose window would keep the program alive.
    QCoreApplication::exit(0);
}

void CloseGuard::queueQuestion()
{
    m_state = State::Waiting;
    // Not from inside the close that Qt has begun: a second request arriving while the
    // question is open would find that close under way and let it through.
    QTimer::singleShot(0, this, &CloseGuard::askQueued);
}

void CloseGuard::askQueued()
{
    if (m_state != State::Waiting)
        return;
    if (!m_sessionAnswer && QApplication::activeModalWidget()) {
        // A box opened before the question could: the request is dropped, as it would have
        // been had it come a moment later. The session manager's request cannot be dropped.
        m_state = State::Idle;
        m_closeWanted = false;
        return;
    }
    m_state = State::Asking;
    bool yes = false;
    try {
        yes = m_question();
    } catch (...) {
        answered(false);
        throw;
    }
    answered(yes);
}

void CloseGuard::answered(bool yes)
{
    // The session ended while the question was open.
    if (m_state == State::Closing)
        return;
    const bool close = yes && m_closeWanted;
    m_closeWanted = false;
    m_state = close ? State::Closing : State::Idle;
    if (SessionAnswer answer = std::exchange(m_sessionAnswer, nullptr))
        answer(yes);
    if (close)
        m_window->close();
}
