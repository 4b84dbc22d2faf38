// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvelog.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QWidget;

// Tells a screen reader something that happened away from the focus, such as a curve that
// has finished. Each announcement is a notification of its own on the accessibility bus, which
// screen readers speak when it shows; on the screen it has no size and draws nothing, and it
// never takes the focus. Its text never changes: a screen reader that asks for it late, after
// a further announcement, still reads this one, so two in quick succession are both heard.
class Announcer : public QObject
{
    Q_OBJECT

public:
    // So many announcements stay readable; older ones are removed as new ones come.
    static constexpr int kKept = konchoida::CurveLog::kAnnouncementsKept;

    explicit Announcer(QWidget *window);

    void announce(const QString &text);
    // Removes every announcement, once what they told no longer holds.
    void withdraw();

    // The texts of the announcements still there, oldest first.
    QStringList texts() const;

private:
    QWidget *m_window;
    QList<QWidget *> m_shown;
};
