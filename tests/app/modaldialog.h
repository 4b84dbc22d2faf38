// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Acts on a modal dialog once it is shown, as a user answers one: the action runs from the
// dialog's own event loop, on the dialog that is the active modal one and visible, and only
// once `ready` holds for it, so a dialog under another is never touched. It looks again every
// few milliseconds while it exists; each dialog is acted on once.

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

class ModalDialog : public QObject
{
public:
    // Acts on the next dialog of type D that shows (and for which `ready` holds), then stops.
    template <class D = QWidget, class Action, class Ready = std::nullptr_t>
    static std::unique_ptr<ModalDialog> next(Action action, Ready ready = nullptr)
    {
        return make<D>(false, std::move(action), std::move(ready));
    }
    // Acts on every dialog of type D that shows while this exists.
    template <class D = QWidget, class Action, class Ready = std::nullptr_t>
    static std::unique_ptr<ModalDialog> each(Action action, Ready ready = nullptr)
    {
        return make<D>(true, std::move(action), std::move(ready));
    }

    // How many dialogs it has acted on.
    int acted() const { return m_acted; }

private:
    using Match = std::function<bool(QWidget *)>;
    using Act = std::function<void(QWidget *)>;

    template <class D, class Action, class Ready>
    static std::unique_ptr<ModalDialog> make(bool each, Action action, Ready ready)
    {
        Match match = [ready](QWidget *widget) {
            auto *dialog = qobject_cast<D *>(widget);
            if constexpr (std::is_same_v<Ready, std::nullptr_t>)
                return dialog != nullptr;
            else
                return dialog && ready(dialog);
        };
        Act act = [action](QWidget *widget) { action(static_cast<D *>(widget)); };
        return std::unique_ptr<ModalDialog>(new ModalDialog(each, match, act));
    }

    ModalDialog(bool each, Match match, Act act)
        : m_each(each), m_match(std::move(match)), m_act(std::move(act))
    {
        connect(&m_poll, &QTimer::timeout, this, &ModalDialog::look);
        m_poll.start(2);
    }

    void look()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        m_done.removeIf([](const QPointer<QWidget> &known) { return known.isNull(); });
        if (m_done.contains(dialog) || !m_match(dialog))
            return;
        // Noted before the action, which may run a loop of its own in which this looks again.
        m_done.append(dialog);
        if (!m_each)
            m_poll.stop();
        ++m_acted;
        m_act(dialog);
    }

    bool m_each;
    Match m_match;
    Act m_act;
    QTimer m_poll;
    QList<QPointer<QWidget>> m_done;
    int m_acted = 0;
};
