// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Lets a window close only after the closing question has been answered Yes. Every close
// request is refused on the spot; the question is asked afterwards from the event loop, one
// question at a time, and a Yes then closes the window for real. So no request, however it
// arrives or nests, can close the window while the question is open or unanswered.
class CloseGuard : public QObject
{
    Q_OBJECT

public:
    // Asks the closing question; true means Yes.
    using Question = std::function<bool()>;

    CloseGuard(QWidget *window, Question question);

    // Answers a close event of the window: true only for the close that follows a Yes. Any
    // other request is refused and, unless a question is already waiting or open, or another
    // modal box has the window blocked, queues the question.
    bool closeRequested();

    // Answers the session manager's request to end the session: asks at once, since the
    // answer must be given before this returns. A request while the question is open is
    // refused without a second question; without leave to interact nothing can be asked.
    bool sessionEndRequested(bool interactionAllowed);

    // The question is waiting to be asked or open.
    bool isPending() const { return m_state == State::Waiting || m_state == State::Asking; }

private:
    enum class State { Idle, Waiting, Asking, Closing };

    void askQueued();
    bool ask();

    QWidget *m_window;
    Question m_question;
    State m_state = State::Idle;
};
