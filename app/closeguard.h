// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Lets a window close only after the closing question has been answered Yes. Every close
// request is refused on the spot; the question is asked afterwards from the event loop, one
// question at a time, and a Yes then closes the window for real. So no request, however it
// arrives or nests, can close the window while the question is open or unanswered. The
// session manager's request to end the session goes through the same one question; its Yes
// answers that request only and closes nothing.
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

    // Receives the answer to the session manager's request to end the session.
    using SessionAnswer = std::function<void(bool yes)>;

    // The session manager asks whether the session may end. The question is asked from the
    // event loop, even over another box, or the one already open answers; `answer` gets the
    // reply, never before this returns. A Yes lets the session end but closes nothing.
    void sessionEndRequested(SessionAnswer answer);
    // The session manager no longer waits for the answer. A question still open then answers
    // as for a close request.
    void sessionEndCancelled();
    // The session is ending: the window closes and the program ends, with no question.
    void endNow();

    // The question is waiting to be asked or open.
    bool isPending() const { return m_state == State::Waiting || m_state == State::Asking; }

private:
    enum class State { Idle, Waiting, Asking, Closing };

    void queueQuestion();
    void askQueued();
    void answered(bool yes);

    QWidget *m_window;
    Question m_question;
    State m_state = State::Idle;
    // A close request waits for the question's answer.
    bool m_closeWanted = false;
    SessionAnswer m_sessionAnswer;
};
