// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "closeguard.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
        return false;
    case State::Idle:
        break;
    }
    // A box of the program's own is open: the window takes no input until it is answered.
    if (QApplication::activeModalWidget())
        return false;
    m_state = State::Waiting;
    // Not from inside the close that Qt has begun: a second request arriving while the
    // question is open would find that close under way and let it through.
    QTimer::singleShot(0, this, &CloseGuard::askQueued);
    return false;
}

bool CloseGuard::sessionEndRequested(bool interactionAllowed)
{
    if (!interactionAllowed)
        return true;
    if (m_state == State::Asking)
        return false;
    if (m_state == State::Closing)
        return true;
    // A question still waiting is asked here instead, once.
    return ask();
}

void CloseGuard::askQueued()
{
    if (m_state != State::Waiting)
        return;
    if (QApplication::activeModalWidget()) {
        // A box opened before the question could: the request is dropped, as it would have
        // been had it come a moment later.
        m_state = State::Idle;
        return;
    }
    if (ask())
        m_window->close();
}

bool CloseGuard::ask()
{
    m_state = State::Asking;
    bool yes = false;
    try {
        yes = m_question();
    } catch (...) {
        m_state = State::Idle;
        throw;
    }
    m_state = yes ? State::Closing : State::Idle;
    return yes;
}
